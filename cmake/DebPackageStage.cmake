# Runs in cpack after the staged install, before the Debian package is made.

# Without dpkg-shlibdeps cpack would go on and make a package that names none of the
# libraries the program links.
find_program(VANTUSAV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT VANTUSAV_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The package's dependencies are found with dpkg-shlibdeps and file: "
                        "install the packages dpkg-dev and file first.")
endif()

# The files that belong to the package alone and not to a plain cmake --install.
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(overrides "${stage}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "@VANTUSAV_PACKAGING_DIR@/debian/lintian-overrides" "${overrides}/vantusav")
