# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack` in a build folder (see scripts/package.sh) makes
# voktimer_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voktimer)
set(CPACK_PACKAGE_VENDOR "VokTimer developers")
# Debian wants a name and a mail address; a packager sets the real one.
set(VOK_MAINTAINER "VokTimer developers <voktimer@example.org>" CACHE STRING
    "Maintainer of the Debian package, as: Name <address>")
set(CPACK_PACKAGE_CONTACT "${VOK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "telephone call timer that counts charge units")
set(CPACK_PACKAGE_DESCRIPTION
    "Vok Timer times the calls made on a metered telephone line and keeps\n"
    "count of the charge units (Voks) they use against an allowance of 600\n"
    "a period, in a log in the user's data folder.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries come from dpkg-shlibdeps; the fonts are the ones the windows ask for by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcanberra, for the warning and the cue, is loaded at the first sound: dpkg-shlibdeps cannot
# see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcanberra0")
# Qt's Wayland platform, so the program runs natively on a Wayland session (without it, Qt
# falls back on XWayland); libcanberra's PulseAudio backend, which also serves PipeWire's
# PulseAudio server, so the warning and the cue reach the desktop's sound server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libcanberra-pulse")
include(CPack)
