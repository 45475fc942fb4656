# The popup menu, its commands and the clipboard copy, on the offscreen platform. Included by
# tests/gui/CMakeLists.txt.
kirandel_gui_test(menu_gui_tests
    menu_commands_test.cpp
    menu_popup_test.cpp
    menu_setup_form_test.cpp)
target_link_libraries(menu_gui_tests PRIVATE kirandel_window)
