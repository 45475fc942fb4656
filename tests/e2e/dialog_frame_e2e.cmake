# The clock's dialogs and message boxes framed by a real window manager. Included by
# tests/e2e/CMakeLists.txt; the screenshot of the centred version box lands in artefacts/.
add_test(NAME dialog_frame_e2e_centred_and_never_minimised
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dialog_frame_e2e.sh $<TARGET_FILE:kirandel> ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(dialog_frame_e2e_centred_and_never_minimised PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)

# Where the message boxes open: centred on the screen's free area, frame included, with or without an
# owner; screenshots of each in artefacts/.
add_test(NAME message_box_e2e_centred_on_the_free_area
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/message_box_e2e.sh $<TARGET_FILE:kirandel> $<TARGET_FILE:dock_window>
            ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(message_box_e2e_centred_on_the_free_area PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)

# An alarm's and the countdown's message above the alarm, chime, sound and timer dialogs, with the
# clock in the top-most band and without; screenshots in artefacts/.
foreach(topmost IN ITEMS YES NO)
    add_test(NAME event_box_e2e_above_every_window_topmost_${topmost}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/event_box_e2e.sh $<TARGET_FILE:kirandel> ${PROJECT_BINARY_DIR}/artefacts
                ${topmost})
    set_tests_properties(event_box_e2e_above_every_window_topmost_${topmost} PROPERTIES
        LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
endforeach()

# After a dialog's warning the dialog has the keyboard again, twenty times, with another program
# active before each; under openbox and under xfwm4, which would give the focus to that program.
foreach(manager IN ITEMS openbox xfwm4)
    add_test(NAME dialog_warning_e2e_keyboard_back_${manager}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/dialog_warning_e2e.sh $<TARGET_FILE:kirandel> ${PROJECT_BINARY_DIR}/artefacts
                ${manager})
    set_tests_properties(dialog_warning_e2e_keyboard_back_${manager} PROPERTIES
        LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
endforeach()
