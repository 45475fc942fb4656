# The installation's own list of the files it wrote, kept beside them in share/kirandel: the README's
# uninstall reads it. The build's install_manifest.txt would not do, since cpack writes its package's
# paths over it. A staged install (DESTDIR, as cpack's) is a package's own business and gets none.
# Included last, so that this rule runs after every other.
install(CODE [[
if("$ENV{DESTDIR}" STREQUAL "")
    set(kirandel_manifest "${CMAKE_INSTALL_PREFIX}/share/kirandel/install_manifest.txt")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${kirandel_manifest}")
    list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
    string(REPLACE ";" "\n" kirandel_manifest_lines "${CMAKE_INSTALL_MANIFEST_FILES}")
    message(STATUS "Installing: ${kirandel_manifest}")
    file(WRITE "${kirandel_manifest}" "${kirandel_manifest_lines}\n")
endif()
]])
