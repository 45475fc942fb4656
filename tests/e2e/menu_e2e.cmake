# KIRANDEL's popup menu, commands and clipboard on a private X server with a window manager.
# Included by tests/e2e/CMakeLists.txt. Screenshots of the open menu and the version box land in
# artefacts/ of the build folder.
add_test(NAME menu_e2e_copy_city_version_box_and_quit
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/menu_e2e.sh $<TARGET_FILE:kirandel> ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(menu_e2e_copy_city_version_box_and_quit PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
