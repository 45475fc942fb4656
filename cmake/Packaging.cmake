# What an installation holds besides the programs' own files, and the Debian package made from it:
#   cmake --build build && cd build && cpack -G DEB
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/kirandel)

set(CPACK_PACKAGE_NAME kirandel)
set(CPACK_PACKAGE_VENDOR "The KIRANDEL developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Japanese desktop clock with world cities, alarms and a timer")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "KIRANDEL shows the date and time as one configurable line of text in a small borderless window "
    "in a corner of the screen, with twenty world cities and their daylight-saving rules, ten daily "
    "alarms, a chime and a countdown timer. KL_SPOT, which comes with it, lists the class names of the "
    "windows that become active. The programs' texts are Japanese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "The KIRANDEL developers")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link, as dpkg-shlibdeps finds them (Qt, xcb, the C++ runtime); the
# xcb platform and the audio backends are plugins inside those Qt packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese glyphs for the clock's and the dialogs' text; xdg-open, which shows the help in the
# user's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pulseaudio | pipewire-pulse")
include(CPack)
