# The programs installed into a prefix of their own, and the Debian package. Included by
# tests/e2e/CMakeLists.txt.
set(KIRANDEL_INSTALL_E2E_PREFIX ${PROJECT_BINARY_DIR}/install-e2e)
# The hardening hardening-check may ask of this build's programs (cmake/ProjectOptions.cmake). Under
# clang, Debian 12's C library fortifies none of their calls (its printf family needs gcc's
# __va_arg_pack in C++, and the copies' sizes are either known when compiling or not at all).
if(NOT KIRANDEL_HARDENING)
    set(KIRANDEL_INSTALL_E2E_HARDENING off)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(KIRANDEL_INSTALL_E2E_HARDENING nofortify)
else()
    set(KIRANDEL_INSTALL_E2E_HARDENING "$<IF:${KIRANDEL_FORTIFIED},full,nofortify>")
endif()
foreach(case IN ITEMS install files help sounds deb remove)
    add_test(NAME install_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_e2e.sh ${case} ${PROJECT_BINARY_DIR}
                ${KIRANDEL_INSTALL_E2E_PREFIX} $<TARGET_FILE:sound_probe> ${PROJECT_BINARY_DIR}/artefacts
                ${KIRANDEL_INSTALL_E2E_HARDENING})
    set_tests_properties(install_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
endforeach()
set_tests_properties(install_e2e_install PROPERTIES FIXTURES_SETUP kirandel_installed)
set_tests_properties(install_e2e_files install_e2e_help install_e2e_sounds
    PROPERTIES FIXTURES_REQUIRED kirandel_installed)
set_tests_properties(install_e2e_remove PROPERTIES FIXTURES_CLEANUP kirandel_installed)
