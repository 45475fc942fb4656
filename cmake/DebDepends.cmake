# Run by cpack once it has installed what it packages (CPACK_PRE_BUILD_SCRIPTS): the Debian package's
# Depends, from dpkg-shlibdeps on every ELF file in it.
#
# cpack's own scan for them (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) also puts ldconfig into postinst and
# postrm for any shared object under /usr/lib, and our sound module in /usr/lib/kirandel is a plugin
# only the clock opens, in no folder the dynamic linker searches: those calls would do nothing.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(KIRANDEL_SHLIBDEPS dpkg-shlibdeps REQUIRED)

file(GLOB_RECURSE kirandel_files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
set(kirandel_elf_files)
foreach(file IN LISTS kirandel_files)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        list(APPEND kirandel_elf_files "${file}")
    endif()
endforeach()

# dpkg-shlibdeps wants a debian/control where it runs; it is made beside the package's files, not in them.
set(work "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(REMOVE_RECURSE "${work}")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${KIRANDEL_SHLIBDEPS} -O ${kirandel_elf_files}
    WORKING_DIRECTORY "${work}"
    OUTPUT_VARIABLE shlibdeps
    ERROR_VARIABLE shlibdeps_errors
    RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${work}")
string(REGEX REPLACE "^shlibs:Depends=" "" depends "${shlibdeps}")
if(NOT status EQUAL 0 OR depends STREQUAL shlibdeps OR depends STREQUAL "")
    message(FATAL_ERROR "dpkg-shlibdeps found no dependencies of ${kirandel_elf_files}: ${shlibdeps_errors}")
endif()
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND depends ", ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
