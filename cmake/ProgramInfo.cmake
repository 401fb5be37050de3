# The program's name, title and version, taken from the project so that each is said once.
# Code includes "ProgramInfo.h" by linking vantusav_program_info.
set(VANTUSAV_PROGRAM_INFO_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramInfo.h.in
               ${VANTUSAV_PROGRAM_INFO_DIR}/ProgramInfo.h @ONLY)
add_library(vantusav_program_info INTERFACE)
target_include_directories(vantusav_program_info INTERFACE ${VANTUSAV_PROGRAM_INFO_DIR})
