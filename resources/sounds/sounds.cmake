# Our own sounds, made at build time by make_sounds.cpp into <build>/share/kirandel/sounds, which the
# programs in <build>/bin find as ../share/kirandel/sounds.
add_executable(kirandel_make_sounds ${CMAKE_CURRENT_LIST_DIR}/make_sounds.cpp)
target_link_libraries(kirandel_make_sounds PRIVATE kirandel_options)
set_target_properties(kirandel_make_sounds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

set(KIRANDEL_SOUNDS_DIR ${PROJECT_BINARY_DIR}/share/kirandel/sounds)
add_custom_command(
    OUTPUT ${KIRANDEL_SOUNDS_DIR}/tada.wav ${KIRANDEL_SOUNDS_DIR}/default.wav
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KIRANDEL_SOUNDS_DIR}
    COMMAND kirandel_make_sounds ${KIRANDEL_SOUNDS_DIR}
    DEPENDS kirandel_make_sounds
    COMMENT "Making tada.wav and default.wav"
    VERBATIM)
add_custom_target(kirandel_sounds ALL
    DEPENDS ${KIRANDEL_SOUNDS_DIR}/tada.wav ${KIRANDEL_SOUNDS_DIR}/default.wav)
install(FILES ${KIRANDEL_SOUNDS_DIR}/tada.wav ${KIRANDEL_SOUNDS_DIR}/default.wav
    DESTINATION share/kirandel/sounds)
