# The window-system part: the clock's kind of window, the second tick, screens, moves, the active
# window, the session's screen saver and end, fonts. X11 specifics go through xcb.
find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KIRANDEL_XCB REQUIRED IMPORTED_TARGET xcb)

target_sources(kirandel_platform PRIVATE
    active_window.cpp
    display_choice.cpp
    fonts.cpp
    popup_window.cpp
    screen_metrics.cpp
    second_tick.cpp
    session_end.cpp
    session_screen_saver.cpp
    window_moves.cpp
    window_pictures.cpp
    x11_connection.cpp)
target_link_libraries(kirandel_platform PUBLIC Qt6::Widgets PRIVATE Qt6::DBus PkgConfig::KIRANDEL_XCB)
