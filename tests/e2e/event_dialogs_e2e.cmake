# The alarm, timer and chime dialogs from the menu, with the keyboard, heard on a private sound
# server. Included by tests/e2e/CMakeLists.txt. Screenshots of the dialogs land in artefacts/.
foreach(case IN ITEMS alarm timer chime)
    add_test(NAME event_dialogs_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/event_dialogs_e2e.sh ${case} $<TARGET_FILE:kirandel>
                $<TARGET_FILE:sound_probe> ${PROJECT_BINARY_DIR}/share/kirandel/sounds ${PROJECT_BINARY_DIR}/artefacts)
    set_tests_properties(event_dialogs_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 150 SKIP_RETURN_CODE 77)
endforeach()
# The chime's dialogs and the file dialog once more on a larger screen.
add_test(NAME event_dialogs_e2e_chime_1024x768
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/event_dialogs_e2e.sh chime $<TARGET_FILE:kirandel>
            $<TARGET_FILE:sound_probe> ${PROJECT_BINARY_DIR}/share/kirandel/sounds ${PROJECT_BINARY_DIR}/artefacts
            1024x768)
set_tests_properties(event_dialogs_e2e_chime_1024x768 PROPERTIES LABELS e2e TIMEOUT 150 SKIP_RETURN_CODE 77)
