# The clock on a private X server with a window manager. Included by tests/e2e/CMakeLists.txt.
set(KIRANDEL_CLOCK_E2E_CASES
    first_start focus double_click screen_saver drop_corner foreign_move_undone foreign_move_kept
    restart_position no_window_manager)
foreach(case IN LISTS KIRANDEL_CLOCK_E2E_CASES)
    add_test(NAME clock_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/clock_e2e.sh ${case} $<TARGET_FILE:kirandel>
                ${PROJECT_BINARY_DIR}/artefacts)
    set_tests_properties(clock_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()
