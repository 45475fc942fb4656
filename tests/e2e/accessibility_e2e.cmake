# The clock and KL_SPOT over AT-SPI, on a private X server with its own session and accessibility
# buses. Included by tests/e2e/CMakeLists.txt.
add_test(NAME accessibility_e2e_clock_line_setup_dialog_and_class_list
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/accessibility_e2e.sh $<TARGET_FILE:kirandel> $<TARGET_FILE:kl_spot>
            ${CMAKE_CURRENT_SOURCE_DIR}/accessibility_probe.py)
set_tests_properties(accessibility_e2e_clock_line_setup_dialog_and_class_list
    PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)
