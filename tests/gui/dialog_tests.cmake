# The dialog manager, the dialog conventions and the resources, driven on the offscreen platform.
# Included by tests/gui/CMakeLists.txt.

# What every dialog test shares (dialog_test_support.h, dialog_harness.h); the help handler is a slot.
add_library(kirandel_dialog_test_support STATIC dialog_test_support.cpp)
set_target_properties(kirandel_dialog_test_support PROPERTIES AUTOMOC ON)
target_link_libraries(kirandel_dialog_test_support
    PUBLIC kirandel_dialogs kirandel_test_support GTest::gtest Qt6::Widgets PRIVATE Qt6::Test kirandel_options)

kirandel_gui_test(dialog_gui_tests
    dialog_harness_test.cpp
    dialogs/city_dialogs_test.cpp
    dialogs/dialog_conventions_test.cpp
    dialogs/event_dialogs_test.cpp
    dialogs/form_dialog_test.cpp
    dialogs/message_boxes_test.cpp
    dialogs/setup_dialog_test.cpp
    dialogs/sound_dialog_test.cpp
    platform/dialogs/dialog_accessibility_test.cpp
    platform/dialogs/dialog_frame_test.cpp
    platform/dialogs/dialog_manager_test.cpp
    platform/dialogs/dialog_typing_test.cpp
    platform/dialogs/file_dialog_test.cpp
    resources/resources_test.cpp)
target_link_libraries(dialog_gui_tests PRIVATE kirandel_dialog_test_support kirandel_dialogs)
