# Sound: the voice's tone synthesizer and WAVE playback on Qt Multimedia, and our own sounds.
find_package(Qt6 REQUIRED COMPONENTS Core Multimedia)

# The synthesizer and the WAVE reader and search need no Qt, so their unit tests link none.
add_library(kirandel_sound_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/tone_synth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_path.cpp)
target_include_directories(kirandel_sound_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kirandel_sound_core PRIVATE kirandel_options)

add_library(kirandel_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/sound_output.cpp)
target_include_directories(kirandel_sound PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kirandel_sound
    PUBLIC kirandel_sound_core Qt6::Core
    PRIVATE kirandel_text_codec Qt6::Multimedia kirandel_options)

# tada.wav and the default sound, next to the programs in share/kirandel/sounds.
include(${PROJECT_SOURCE_DIR}/resources/sounds/sounds.cmake)
add_dependencies(kirandel_sound kirandel_sounds)
