# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package qr360_<version>_<arch>.deb, made by CPack from this build
# tree (scripts/package): the default component and "system" under /usr,
# stripped, its dependencies computed from the binaries by dpkg-shlibdeps.

# The newest entry of the changelog names the version that is built.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog _top LIMIT_COUNT 1)
if(NOT _top MATCHES "^qr360 \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is not version "
    "${PROJECT_VERSION}: ${_top}")
endif()

# What only the package holds: copyright and changelog (gzip -n, as the man
# pages). Lintian finds no error or warning, so there are no overrides; one
# would go to usr/share/lintian/overrides/qr360 with its reason beside it.
set(_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${_changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog VERBATIM)
add_custom_target(qr360_debian_changelog ALL DEPENDS ${_changelog})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${_changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT system EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qr360)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QR-360 maintainers <maintainers@qr360.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# DESTDIR staging: /etc/qr360 and the desktop entry's Exec come out right.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};qr360;Unspecified;/" "${CMAKE_BINARY_DIR};qr360;system;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: the windows need a platform
# plugin (xcb, wayland, offscreen), which Qt loads at run time. Qt's own Czech
# texts (file dialogs, standard buttons) are recommended, not required: without
# them the programs work and only Qt's own dialog texts stay English; apt
# installs recommendations by default.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "configure, watch and calibrate a QR-360 remote I/O module
The QR-360 utility connects to one QR-360 remote I/O module on a serial
field bus through a serial port, an ISA or PCI card, a USB converter or a
LAN converter, identifies it, reads and writes its configuration, shows its
live values, sets its digital outputs and calibrates its analog input.
Its windows and messages are in Czech.
.
The package holds the desktop program qr360, the command-line tool qr360ctl
for scripts and production lines, qr360-trend, which draws the analog inputs
and the temperature as curves, the five driver libraries and qr360-sim, a
virtual module for trying the utility without hardware.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
