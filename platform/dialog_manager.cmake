# The dialog manager: templates to widgets, message boxes, help. Included by platform/CMakeLists.txt.
target_sources(kirandel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dialog_answers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_box.h
    ${CMAKE_CURRENT_LIST_DIR}/dialog_controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_paint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp)
