# Sound: the voice's tone synthesizer and WAVE playback, and our own sounds. The sound server's client
# library (libpulse, which PipeWire's server answers too) is linked only by the sound module, which the
# program opens when it first sounds.
find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KIRANDEL_PULSE REQUIRED IMPORTED_TARGET libpulse)

# The synthesizer and the WAVE reader and search need no Qt, so their unit tests link none.
add_library(kirandel_sound_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/tone_synth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_path.cpp)
set_target_properties(kirandel_sound_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(kirandel_sound_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kirandel_sound_core PRIVATE kirandel_options)

# The module: <build or prefix>/lib/kirandel/kirandel-sound.so, found from the program's folder as
# ../lib/kirandel (ProgramSoundModule).
add_library(kirandel_sound_module MODULE ${CMAKE_CURRENT_LIST_DIR}/sound_module.cpp)
set_target_properties(kirandel_sound_module PROPERTIES
    PREFIX "" OUTPUT_NAME kirandel-sound
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib/kirandel
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_libraries(kirandel_sound_module
    PRIVATE kirandel_sound_core PkgConfig::KIRANDEL_PULSE kirandel_options)
install(TARGETS kirandel_sound_module LIBRARY DESTINATION lib/kirandel)

# What the programs link: the queue, the WAVE search, the melody's wait and the module's loading.
add_library(kirandel_sound STATIC ${CMAKE_CURRENT_LIST_DIR}/sound_output.cpp)
target_include_directories(kirandel_sound PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(kirandel_sound
    PUBLIC kirandel_sound_core Qt6::Core
    PRIVATE kirandel_text_codec kirandel_options)
add_dependencies(kirandel_sound kirandel_sound_module)

# tada.wav and the default sound, next to the programs in share/kirandel/sounds.
include(${PROJECT_SOURCE_DIR}/resources/sounds/sounds.cmake)
add_dependencies(kirandel_sound kirandel_sounds)
