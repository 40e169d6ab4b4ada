# SPDX-License-Identifier: MIT
# Run when installing (install(SCRIPT) in packaging/CMakeLists.txt, which sets ZOVI_DESKTOP_*):
# installs the desktop entry with its Exec lines (the entry's and its action's) naming the
# binary by its full path under the prefix being installed to. A launcher then starts the game
# where that folder is not on PATH, as /usr/games is not on every PATH (root's, some session
# managers').
file(READ ${ZOVI_DESKTOP_SOURCE} entry)
set(exec "${CMAKE_INSTALL_PREFIX}/${ZOVI_BINDIR}/zovi")
string(REGEX REPLACE "\nExec=zovi([ \n])" "\nExec=${exec}\\1" installed "${entry}")
if(installed STREQUAL entry)
    message(FATAL_ERROR "${ZOVI_DESKTOP_SOURCE} has no line Exec=zovi to name the binary in")
endif()
# One file for each prefix, so that installs to different prefixes never share it.
string(MD5 key "$ENV{DESTDIR}${exec}")
get_filename_component(name ${ZOVI_DESKTOP_SOURCE} NAME)
set(generated ${ZOVI_DESKTOP_WORK}/${key}/${name})
file(WRITE ${generated} "${installed}")
set(destination ${ZOVI_DESKTOP_DESTINATION})
if(NOT IS_ABSOLUTE destination)
    set(destination ${CMAKE_INSTALL_PREFIX}/${destination})
endif()
file(INSTALL ${generated} DESTINATION ${destination}
     TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
