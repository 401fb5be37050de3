# What the desktop needs beside the executable and its sound (src/ installs those): the
# settings dialog's desktop entry, the icons, the man page, the saver hosts' descriptions of
# the saver; and the Debian package of it all.

set(VANTUSAV_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VANTUSAV_ICON_SIZES 16 22 24 32 48 64 128 256)

install(FILES ${VANTUSAV_PACKAGING_DIR}/vantusav.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

foreach(size IN LISTS VANTUSAV_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/vantusav-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vantusav.png)
endforeach()

# xscreensaver-settings finds a saver's description by the name of its executable.
install(FILES ${VANTUSAV_PACKAGING_DIR}/xscreensaver/vantusav.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# mate-screensaver lists the savers described in applications/screensavers, and runs only
# programs found in its own or xscreensaver's hack directory (as xsecurelock's xscreensaver
# module does): the executable is reachable there through a relative link, as Debian's hack
# packages have theirs.
install(FILES ${VANTUSAV_PACKAGING_DIR}/screensavers/vantusav.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
set(VANTUSAV_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
file(RELATIVE_PATH VANTUSAV_HACK_TARGET /prefix/${VANTUSAV_HACK_DIR}
     /prefix/${CMAKE_INSTALL_BINDIR}/vantusav)
set(VANTUSAV_HACK_LINK ${PROJECT_BINARY_DIR}/packaging/hack/vantusav)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging/hack)
file(CREATE_LINK ${VANTUSAV_HACK_TARGET} ${VANTUSAV_HACK_LINK} SYMBOLIC)
install(FILES ${VANTUSAV_HACK_LINK} DESTINATION ${VANTUSAV_HACK_DIR})

# The idle watcher's autostart entry, off until the user copies it into ~/.config/autostart:
# an entry in the system's autostart directory would start it for every user of the machine.
install(FILES ${VANTUSAV_PACKAGING_DIR}/autostart/vantusav-after-idle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantusav)

install(FILES ${VANTUSAV_PACKAGING_DIR}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Stripped the way Debian strips: the compilers' notes go as well as the symbols. Runs with
# cmake --install --strip and in cpack (CPACK_STRIP_FILES).
string(CONFIGURE [[
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(binary @CMAKE_INSTALL_BINDIR@/vantusav
                       @VANTUSAV_QT_PART_DIR@/@VANTUSAV_QT_PART_NAME@
                       @VANTUSAV_QT_PART_DIR@/@VANTUSAV_IDLE_PART_NAME@
                       @VANTUSAV_QT_PART_DIR@/@VANTUSAV_CORE_NAME@)
            set(binary "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${binary}")
            execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment
                                    --remove-section=.note "${binary}"
                            RESULT_VARIABLE status)
            if(NOT status EQUAL 0)
                message(FATAL_ERROR "could not strip ${binary}")
            endif()
        endforeach()
    endif()
]] VANTUSAV_STRIP_NOTES @ONLY)
install(CODE "${VANTUSAV_STRIP_NOTES}")

# The man page and the Debian changelog carry the version; they are compressed as Debian
# ships them, without name or time stamp so that every build gives the same bytes.
find_program(VANTUSAV_GZIP gzip REQUIRED)
function(vantusav_install_compressed template destination)
    cmake_path(GET template STEM LAST_ONLY name)
    set(plain ${PROJECT_BINARY_DIR}/packaging/${name})
    configure_file(${template} ${plain} @ONLY)
    add_custom_command(
        OUTPUT ${plain}.gz
        COMMAND ${VANTUSAV_GZIP} -9 -n -k -f ${plain}
        DEPENDS ${plain}
        COMMENT "Compressing ${name}"
        VERBATIM)
    add_custom_target(vantusav_compress_${name} ALL DEPENDS ${plain}.gz)
    install(FILES ${plain}.gz DESTINATION ${destination})
endfunction()
vantusav_install_compressed(${VANTUSAV_PACKAGING_DIR}/man/vantusav.1.in ${CMAKE_INSTALL_MANDIR}/man1)
vantusav_install_compressed(${VANTUSAV_PACKAGING_DIR}/doc/changelog.in ${CMAKE_INSTALL_DOCDIR})

# ---- Debian package: cpack --config <build>/CPackConfig.cmake -G DEB

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantusav)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantu Skelbin developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver with a box that turns and drifts on a black screen")
# One line each as it stands in the control file; CPack indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "The Vantu Skelbin Screen Saver turns the screen black and shows a tall box"
    "that turns about its vertical axis and drifts from edge to edge, taking a"
    "new random speed at every bounce. Sound cues can play at the start, at each"
    "bounce and at the end."
    "."
    "The command vantusav /s runs the saver and vantusav /c opens its settings"
    "dialog, which the desktop lists as Skelbin. The saver runs inside"
    "xscreensaver too, and xautolock or xss-lock can start it after idle time.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# <name>_<version>_<architecture>.deb, the Debian way.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A name only: no person and no address.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vantu Skelbin developers")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries linked decide most dependencies (libwayland-client and libxkbcommon for the
# saver on Wayland among them); Qt loads its X and Wayland platform plugins at run time, and the
# program loads SDL's library when it first plays a sound, which no linked library shows, so
# those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, libsdl2-2.0-0 (>= ${SDL2_VERSION})")
# The dialog's font is matched best by Liberation Sans; any sans-serif font serves.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "xscreensaver | mate-screensaver | xsecurelock | xss-lock | xautolock | swayidle")

# In cpack: a check that the dependencies can be found, and lintian's overrides (with the
# reasons) for findings that are not ours to mend.
configure_file(${PROJECT_SOURCE_DIR}/cmake/DebPackageStage.cmake
               ${PROJECT_BINARY_DIR}/packaging/DebPackageStage.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/DebPackageStage.cmake)

include(CPack)

if(VANTUSAV_TESTS)
    add_subdirectory(tests/packaging)
endif()
