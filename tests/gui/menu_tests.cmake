# The popup menu, its commands and the clipboard copy, on the offscreen platform. Included by
# tests/gui/CMakeLists.txt.
kirandel_gui_test(menu_gui_tests
    window/commands_test.cpp
    window/popup_menu_test.cpp
    window/setup_form_commands_test.cpp)
target_link_libraries(menu_gui_tests PRIVATE kirandel_window)
