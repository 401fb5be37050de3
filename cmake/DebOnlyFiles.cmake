# Runs in cpack after the staged install, before the Debian package is made: adds the files
# that belong to the package alone and not to a plain cmake --install.
set(overrides "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides")
file(MAKE_DIRECTORY "${overrides}")
file(COPY_FILE "@VANTUSAV_PACKAGING_DIR@/debian/lintian-overrides" "${overrides}/vantusav")
