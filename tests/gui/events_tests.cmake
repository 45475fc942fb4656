# The clock window with its alarms, chime and countdown. Included by tests/gui/CMakeLists.txt.
kirandel_gui_test(events_gui_tests clock_accessibility_test.cpp events_window_test.cpp)
target_link_libraries(events_gui_tests PRIVATE kirandel_window)
