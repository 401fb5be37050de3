# Generates the cue sound afresh into FRESH and compares it with the committed COMMITTED.
# Run as: cmake -DGENERATOR=... -DFRESH=... -DCOMMITTED=... -P CheckSoundAsset.cmake
execute_process(COMMAND ${GENERATOR} ${FRESH} RESULT_VARIABLE generated)
if(NOT generated EQUAL 0)
    message(FATAL_ERROR "genvorbel failed (${generated})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${COMMITTED}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} is not what genvorbel makes now; "
                        "build the target regenerate-sound and commit the result")
endif()
