# The whole clock ringing: an alarm at a faked time, heard and seen. Included by tests/e2e/CMakeLists.txt.
foreach(case IN ITEMS beep wave stopped)
    add_test(NAME alarm_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/alarm_e2e.sh ${case} $<TARGET_FILE:kirandel> $<TARGET_FILE:sound_probe>
                ${PROJECT_BINARY_DIR}/share/kirandel/sounds ${PROJECT_BINARY_DIR}/artefacts)
    set_tests_properties(alarm_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)
endforeach()
