# The whole clock ringing: an alarm at a faked time, heard and seen. Included by tests/e2e/CMakeLists.txt.
foreach(case IN ITEMS beep wave stopped)
    add_test(NAME alarm_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/alarm_e2e.sh ${case} $<TARGET_FILE:kirandel> $<TARGET_FILE:sound_probe>
                ${PROJECT_BINARY_DIR}/share/kirandel/sounds ${PROJECT_BINARY_DIR}/artefacts)
    set_tests_properties(alarm_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()

# The clock under a sound server stopped for 40 s around an alarm.
add_test(NAME sound_stall_e2e_clock_runs_on
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sound_stall_e2e.sh $<TARGET_FILE:kirandel> $<TARGET_FILE:sound_probe>
            ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(sound_stall_e2e_clock_runs_on PROPERTIES LABELS e2e TIMEOUT 240 SKIP_RETURN_CODE 77)
