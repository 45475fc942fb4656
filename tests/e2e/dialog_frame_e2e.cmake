# The clock's dialogs and message boxes framed by a real window manager. Included by
# tests/e2e/CMakeLists.txt; the screenshot of the centred version box lands in artefacts/.
add_test(NAME dialog_frame_e2e_centred_and_never_minimised
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dialog_frame_e2e.sh $<TARGET_FILE:kirandel> ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(dialog_frame_e2e_centred_and_never_minimised PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
