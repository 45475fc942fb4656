# The popup menu, its commands and the clipboard copy, part of kirandel_window. Included by
# window/CMakeLists.txt.
target_sources(kirandel_window PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_menu.cpp)
target_link_libraries(kirandel_window PUBLIC kirandel_dialogs kirandel_resources)
