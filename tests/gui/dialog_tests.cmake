# The dialog manager, the dialog conventions and the resources, driven on the offscreen platform.
# Included by tests/gui/CMakeLists.txt.
kirandel_gui_test(dialog_gui_tests
    dialog_conventions_test.cpp
    dialog_manager_test.cpp
    dialog_message_box_test.cpp
    dialog_resources_test.cpp
    dialog_test_support.cpp
    dialog_typing_test.cpp)
target_link_libraries(dialog_gui_tests PRIVATE kirandel_dialogs)
# The help handler of the tests is a slot.
set_target_properties(dialog_gui_tests PROPERTIES AUTOMOC ON)
