# Draws every picture afresh into FRESH_DIR and fails unless each file matches its
# committed copy in COMMITTED_DIR byte for byte, and no committed picture is left over.
# Usage: cmake -DGENERATOR=... -DFRESH_DIR=... -DCOMMITTED_DIR=... -P CompareAssets.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var GENERATOR FRESH_DIR COMMITTED_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "CompareAssets.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${FRESH_DIR})
file(MAKE_DIRECTORY ${FRESH_DIR})
execute_process(COMMAND ${GENERATOR} ${FRESH_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "genimages failed: ${status}")
endif()

file(GLOB_RECURSE fresh RELATIVE ${FRESH_DIR} ${FRESH_DIR}/*)
if(NOT fresh)
    message(FATAL_ERROR "genimages wrote nothing into ${FRESH_DIR}")
endif()
set(stale "")
foreach(name IN LISTS fresh)
    if(NOT EXISTS ${COMMITTED_DIR}/${name})
        list(APPEND stale "${name} (not committed)")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                        ${FRESH_DIR}/${name} ${COMMITTED_DIR}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        list(APPEND stale "${name} (differs)")
    endif()
endforeach()

# Pictures in the committed tree that the generator no longer makes.
file(GLOB committed RELATIVE ${COMMITTED_DIR} ${COMMITTED_DIR}/*.bmp ${COMMITTED_DIR}/icons/*)
foreach(name IN LISTS committed)
    if(NOT name IN_LIST fresh)
        list(APPEND stale "${name} (no longer generated)")
    endif()
endforeach()

if(stale)
    list(JOIN stale "\n  " report)
    message(FATAL_ERROR "Pictures out of date; run the regenerate-images target:\n  ${report}")
endif()
list(LENGTH fresh count)
message(STATUS "All ${count} pictures match the committed ones")
