# The hardening flags Debian builds its packages with (dpkg-buildflags, hardening=+all):
# stack protector, checked string and memory calls, format checks, read-only relocations
# bound at start-up.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The checked calls need an optimized build, and would bypass the sanitizers' own checks in
# the fuzz build.
if(NOT VANTUSAV_FUZZ)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                        $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
