# The dialog manager, the dialog conventions and the resources, driven on the offscreen platform.
# Included by tests/gui/CMakeLists.txt.

# What every dialog test shares (dialog_test_support.h, dialog_harness.h); the help handler is a slot.
add_library(kirandel_dialog_test_support STATIC dialog_test_support.cpp)
set_target_properties(kirandel_dialog_test_support PROPERTIES AUTOMOC ON)
target_link_libraries(kirandel_dialog_test_support
    PUBLIC kirandel_dialogs kirandel_test_support GTest::gtest Qt6::Widgets PRIVATE Qt6::Test kirandel_options)

kirandel_gui_test(dialog_gui_tests
    dialog_accessibility_test.cpp
    dialog_conventions_test.cpp
    dialog_harness_test.cpp
    city_dialogs_test.cpp
    dialog_manager_test.cpp
    dialog_message_box_test.cpp
    dialog_resources_test.cpp
    dialog_typing_test.cpp
    event_dialogs_test.cpp
    file_dialog_test.cpp
    form_dialog_test.cpp
    setup_dialog_test.cpp
    sound_dialog_test.cpp)
target_link_libraries(dialog_gui_tests PRIVATE kirandel_dialog_test_support kirandel_dialogs)
