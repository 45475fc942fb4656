# The clock on a private X server with a window manager. Included by tests/e2e/CMakeLists.txt.
# A panel for the corner cases: a dock window with a strut along the bottom.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CLOCK_E2E_XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(dock_window dock_window.cpp)
target_link_libraries(dock_window PRIVATE PkgConfig::CLOCK_E2E_XCB kirandel_options)

# A window covered whole by another that goes away: the X server's own Expose.
add_executable(expose_window expose_window.cpp)
target_link_libraries(expose_window PRIVATE PkgConfig::CLOCK_E2E_XCB kirandel_options)

# The session's screen saver on a private session bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)
add_executable(screen_saver_service screen_saver_service.cpp)
set_target_properties(screen_saver_service PROPERTIES AUTOMOC ON)
target_include_directories(screen_saver_service PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(screen_saver_service PRIVATE Qt6::DBus kirandel_options)

set(KIRANDEL_CLOCK_E2E_CASES
    first_start focus double_click screen_saver drop_corner foreign_move_undone foreign_move_kept
    restart_position two_monitors no_window_manager docks_without_work_area panel_corner panel_after_clock off_every_screen no_session_bus
    session_screen_saver screen_saver_window_reused long_instance_name xfwm4_drop_top_corner
    seconds_exposed colon_exposed x_server_gone settings_link_owner)
foreach(case IN LISTS KIRANDEL_CLOCK_E2E_CASES)
    add_test(NAME clock_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/clock_e2e.sh ${case} $<TARGET_FILE:kirandel>
                ${PROJECT_BINARY_DIR}/artefacts $<TARGET_FILE:dock_window>
                $<TARGET_FILE:screen_saver_service> $<TARGET_FILE:class_window> $<TARGET_FILE:expose_window>)
    set_tests_properties(clock_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()

# The clock whose TopMost is flipped at run time through its standard input.
add_executable(clock_probe clock_probe.cpp)
target_link_libraries(clock_probe PRIVATE kirandel_window kirandel_options)
add_test(NAME clock_e2e_topmost_flip
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/clock_e2e.sh topmost_flip $<TARGET_FILE:clock_probe>
            ${PROJECT_BINARY_DIR}/artefacts $<TARGET_FILE:dock_window>)
set_tests_properties(clock_e2e_topmost_flip PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)

# The face read back from the X server and compared with the clock drawn whole for that second.
add_executable(face_probe face_probe.cpp)
target_link_libraries(face_probe PRIVATE kirandel_window kirandel_options PkgConfig::CLOCK_E2E_XCB)
foreach(case IN ITEMS planned_faces_colon planned_faces_seconds)
    add_test(NAME clock_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/clock_e2e.sh ${case} $<TARGET_FILE:face_probe>
                ${PROJECT_BINARY_DIR}/artefacts)
    set_tests_properties(clock_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 240 SKIP_RETURN_CODE 77)
endforeach()
