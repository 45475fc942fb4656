# The environment and display format dialogs worked from the menu with the keyboard, on a private X
# server with a window manager. Included by tests/e2e/CMakeLists.txt. Screenshots of both dialogs
# land in artefacts/ of the build folder.
foreach(case IN ITEMS setup form)
    add_test(NAME setup_form_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/setup_form_e2e.sh ${case} $<TARGET_FILE:kirandel>
                ${PROJECT_BINARY_DIR}/artefacts)
    set_tests_properties(setup_form_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
endforeach()
