# Sound: the clock's sound device against a private PulseAudio server whose null sink is recorded.
add_executable(sound_probe sound_probe.cpp)
target_link_libraries(sound_probe PRIVATE kirandel_events kirandel_platform_sound kirandel_options)

set(KIRANDEL_SOUND_E2E_CASES melody lazy_first_sound no_device wave_shipped wave_user_folder wave_missing wave_broken
    wave_one_at_a_time wave_burst stalled_server stalled_before_first_sound slow_first_answer restarted_between_sounds
    restarted_during_wave restarted_during_melody)
foreach(case IN LISTS KIRANDEL_SOUND_E2E_CASES)
    add_test(NAME sound_e2e_${case}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sound_e2e.sh $<TARGET_FILE:sound_probe>
                ${PROJECT_BINARY_DIR}/share/kirandel/sounds ${case})
    set_tests_properties(sound_e2e_${case} PROPERTIES LABELS e2e TIMEOUT 120 SKIP_RETURN_CODE 77)
endforeach()
