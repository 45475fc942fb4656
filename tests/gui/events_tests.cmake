# The clock window with its alarms, chime and countdown. Included by tests/gui/CMakeLists.txt.
kirandel_gui_test(events_gui_tests window/clock_accessibility_test.cpp window/clock_events_test.cpp)
target_link_libraries(events_gui_tests PRIVATE kirandel_window kirandel_platform_sound)
