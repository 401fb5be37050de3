# vantusav_optional_part(OPTION WHAT PACKAGE): OPTION is ON by default when PACKAGE is installed,
# so that a plain configure on a machine without the test libraries builds the program alone.
# The first configure decides; a value given with -D, or kept in the cache, is left alone.
function(vantusav_optional_part option what package)
    if(NOT DEFINED ${option})
        find_package(${package} QUIET)
        set(found ${${package}_FOUND})
        if(NOT found)
            message(STATUS "${package} not found: building without ${what} "
                           "(install it and configure with -D${option}=ON to build them)")
        endif()
        option(${option} "Build ${what}" ${found})
    endif()
endfunction()
