# What an installation holds besides the programs' own files, and the Debian package made from it:
#   cmake --build build && cd build && cpack -G DEB
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/kirandel)

set(CPACK_PACKAGE_NAME kirandel)
set(CPACK_PACKAGE_VENDOR "The KIRANDEL developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Japanese desktop clock with world cities, alarms and a timer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "KIRANDEL shows the date and time as one configurable line of text in a small\n"
    "borderless window in a corner of the screen, with twenty world cities and their\n"
    "daylight-saving rules, ten daily alarms, a chime and a countdown timer.\n"
    "KL_SPOT, which comes with it, lists the class names of the windows that become\n"
    "active. The programs' texts are Japanese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "The KIRANDEL developers")
set(CPACK_STRIP_FILES ON)

# The copyright file in Debian's machine-readable form, with LICENSE's holder and text. Every file
# installed is the project's own: the sounds are made by the build, the icons drawn for it, and no
# font is shipped.
set(KIRANDEL_DOC_DIR ${PROJECT_BINARY_DIR}/share/doc/kirandel)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/resources/io.github.kirandel.kirandel.metainfo.xml.in)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KIRANDEL_LICENSE)
if(NOT KIRANDEL_LICENSE MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
    message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line")
endif()
set(KIRANDEL_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" KIRANDEL_LICENSE_TEXT)
string(REGEX REPLACE "\n\n" "\n.\n" KIRANDEL_LICENSE_TEXT "${KIRANDEL_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " KIRANDEL_LICENSE_TEXT "${KIRANDEL_LICENSE_TEXT}")
file(CONFIGURE OUTPUT ${KIRANDEL_DOC_DIR}/copyright @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kirandel

Files: *
Copyright: @KIRANDEL_COPYRIGHT_HOLDER@
License: Expat

License: Expat
 @KIRANDEL_LICENSE_TEXT@
]])
install(FILES ${KIRANDEL_DOC_DIR}/copyright DESTINATION share/doc/kirandel)

# The changelog, in Debian's form (the package is the project's own, so its changelog is the
# project's): the entry of this version, dated as the AppStream entry's release.
file(READ ${PROJECT_SOURCE_DIR}/resources/io.github.kirandel.kirandel.metainfo.xml.in KIRANDEL_METAINFO_TEXT)
if(NOT KIRANDEL_METAINFO_TEXT MATCHES "<release version=\"@PROJECT_VERSION@\" date=\"([0-9]+-[0-9]+-[0-9]+)\"")
    message(FATAL_ERROR "the AppStream entry gives no date for the release of this version")
endif()
execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_1} 00:00" OUTPUT_VARIABLE KIRANDEL_RELEASE_DATE
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Signed by the package's contact. While that has no mail address yet (so the Maintainer field is not
# valid either), the entry gets an empty one and stays a well-formed changelog.
set(KIRANDEL_CHANGELOG_SIGNER "${CPACK_PACKAGE_CONTACT}")
if(NOT KIRANDEL_CHANGELOG_SIGNER MATCHES "<[^>]*>$")
    string(APPEND KIRANDEL_CHANGELOG_SIGNER " <>")
endif()
file(CONFIGURE OUTPUT ${KIRANDEL_DOC_DIR}/changelog @ONLY CONTENT [[
kirandel (@PROJECT_VERSION@) unstable; urgency=medium

  * KIRANDEL @PROJECT_VERSION@, the clock, and KL_SPOT, the class name finder.

 -- @KIRANDEL_CHANGELOG_SIGNER@  @KIRANDEL_RELEASE_DATE@
]])
kirandel_install_gzipped(${KIRANDEL_DOC_DIR}/changelog share/doc/kirandel)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs and the sound module link (Qt, xcb, PulseAudio, the C++ runtime), as
# dpkg-shlibdeps finds them; the xcb platform and the audio backends are plugins inside those Qt
# packages.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebDepends.cmake)
# Japanese glyphs for the clock's and the dialogs' text; xdg-open for the help.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse")
include(CPack)
