# The dialog manager: templates to widgets, message boxes, help. Included by platform/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(kirandel_dialog_manager STATIC
    ${CMAKE_CURRENT_LIST_DIR}/control_factory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_accessibility.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_answers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_box.h
    ${CMAKE_CURRENT_LIST_DIR}/dialog_controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_paint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_units.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_dialog.h
    ${CMAKE_CURRENT_LIST_DIR}/help.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_adapter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp)
set_target_properties(kirandel_dialog_manager PROPERTIES AUTOMOC ON)
target_include_directories(kirandel_dialog_manager PUBLIC ${PROJECT_SOURCE_DIR})
# The frame extents come from the window manager through xcb.
target_link_libraries(kirandel_dialog_manager
    PUBLIC kirandel_text_codec Qt6::Widgets
    PRIVATE kirandel_window_system PkgConfig::KIRANDEL_XCB kirandel_options)
