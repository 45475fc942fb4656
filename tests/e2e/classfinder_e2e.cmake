# KL_SPOT on a private X server with a window manager. Included by tests/e2e/CMakeLists.txt.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KLSPOT_E2E_XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(class_window class_window.cpp)
target_link_libraries(class_window PRIVATE PkgConfig::KLSPOT_E2E_XCB kirandel_options)

add_test(NAME classfinder_e2e_lists_activated_classes
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/classfinder_e2e.sh $<TARGET_FILE:kl_spot> $<TARGET_FILE:class_window>
            ${PROJECT_BINARY_DIR}/artefacts)
set_tests_properties(classfinder_e2e_lists_activated_classes PROPERTIES LABELS e2e TIMEOUT 90 SKIP_RETURN_CODE 77)
