# The window-system part: the clock's kind of window, the second tick, screens, moves, the active
# window, the session's screen saver and end, fonts. X11 specifics go through xcb.
find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(KIRANDEL_XCB REQUIRED IMPORTED_TARGET xcb)

add_library(kirandel_window_system STATIC
    ${CMAKE_CURRENT_LIST_DIR}/active_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_choice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dock_struts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/popup_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_metrics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/second_painter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/second_tick.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_end.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_screen_saver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_moves.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_connection.cpp)
set_target_properties(kirandel_window_system PROPERTIES AUTOMOC ON)
target_include_directories(kirandel_window_system PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kirandel_window_system
    PUBLIC kirandel_text_codec Qt6::Widgets
    PRIVATE Qt6::DBus PkgConfig::KIRANDEL_XCB Threads::Threads kirandel_options)
