# Alarms, chime and countdown in the clock window. Included by window/CMakeLists.txt.
target_sources(kirandel_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/clock_events.cpp)
target_link_libraries(kirandel_window PUBLIC kirandel_events PRIVATE kirandel_sound kirandel_dialog_manager)
