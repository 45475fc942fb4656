# The city list and city edit dialogs from the menu, with the keyboard, on a private X desktop.
# Included by tests/e2e/CMakeLists.txt. Screenshots of both dialogs land in artefacts/ of the build folder.
add_test(NAME cities_e2e_add_choose_and_delete_a_city
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cities_e2e.sh $<TARGET_FILE:kirandel> ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(cities_e2e_add_choose_and_delete_a_city PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
