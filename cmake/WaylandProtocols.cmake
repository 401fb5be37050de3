# Wayland protocols made into C code at build time, each library with the protocols one part of
# the program speaks. wayland-scanner and the wayland-protocols directory are found once here.
pkg_get_variable(VANTUSAV_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
pkg_get_variable(VANTUSAV_WAYLAND_SCANNER_DEFAULT wayland-scanner wayland_scanner)
find_program(VANTUSAV_WAYLAND_SCANNER NAMES wayland-scanner
             HINTS ${VANTUSAV_WAYLAND_SCANNER_DEFAULT} REQUIRED)
if(NOT VANTUSAV_WAYLAND_PROTOCOLS)
    message(FATAL_ERROR "wayland-protocols not found (Debian: wayland-protocols)")
endif()

# vantusav_wayland_protocol_library(TARGET XML...): a static library of the client code of
# those protocol descriptions, its headers (NAME-client-protocol.h) on its include path.
function(vantusav_wayland_protocol_library target)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
    file(MAKE_DIRECTORY ${dir})
    set(sources)
    foreach(xml IN LISTS ARGN)
        get_filename_component(name ${xml} NAME_WE)
        set(header ${dir}/${name}-client-protocol.h)
        set(code ${dir}/${name}-protocol.c)
        add_custom_command(
            OUTPUT ${header} ${code}
            COMMAND ${VANTUSAV_WAYLAND_SCANNER} client-header ${xml} ${header}
            COMMAND ${VANTUSAV_WAYLAND_SCANNER} private-code ${xml} ${code}
            DEPENDS ${xml}
            COMMENT "Making the ${name} protocol code"
            VERBATIM)
        list(APPEND sources ${header} ${code})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${dir})
    target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND)
    # Generated code: our warning flags are not for it.
    target_compile_options(${target} PRIVATE -w)
endfunction()
