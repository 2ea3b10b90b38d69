# The Debian package, built by CPack from the install rules (scripts/package).
# tilvar is packaged by its own authors, so the package is a native one: its
# version is the project's, and its changelog is changelog.gz.

set(TILVAR_PACKAGE_MAINTAINER "tilvar maintainers <maintainers@users.noreply.c-seed-01b9da59.example>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

# The changelog's one entry is dated with the release.
execute_process(COMMAND date --utc --rfc-email --date "${TILVAR_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE TILVAR_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${TILVAR_GZIP} -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(tilvar_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES data/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilvar)
set(CPACK_PACKAGE_VENDOR "the tilvar developers")
set(CPACK_PACKAGE_CONTACT "${TILVAR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arrange the windows of an X11 display with one keystroke")
# CPack puts the summary first as the synopsis and indents this text below it
# as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "tilvar puts every ordinary window of one display into the layout that suits
the display's shape and the number of windows (maximize, centered, columns,
rows, master + stack, grid or BSP) and each window into the slot that disturbs
it least. Pressing the shortcut again within two seconds steps to the next
layout, and an arrangement can be undone.

It also offers 40 single-window actions (halves, corners, thirds, fourths,
sixths, sizes, moves, other displays), a tray menu with a live preview, and a
command line for scripts and window manager key bindings.

tilvar needs an X11 session with a window manager that follows the EWMH
standard, such as Xfce, MATE, Cinnamon, LXQt, Openbox or KDE on X11.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps computes Depends from the libraries the executable links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, so dpkg-shlibdeps cannot see them: Qt's SVG image and
# icon engines draw the application icons that exist only as SVG (Debian 12
# ships both plugins in this package).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
include(CPack)
