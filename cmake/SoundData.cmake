# The cue sound the settings name by default, "vorbel.wav", is looked up beside the executable
# (the build tree) and in <prefix>/share/vantusav (an installed program).
set(VANTUSAV_SOUND_DATA ${PROJECT_SOURCE_DIR}/assets/vorbel.wav)

# Copies the sound data next to `target`'s executable after each build of it.
function(vantusav_copy_sound_data target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VANTUSAV_SOUND_DATA}
                $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()

install(FILES ${VANTUSAV_SOUND_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/vantusav)
