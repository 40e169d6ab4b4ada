# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's g++-mingw-w64-i686-posix (the POSIX thread
# model, which the standard library's threads need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(ZOVI_CROSS_TRIPLE i686-w64-mingw32)
set(ZOVI_CROSS_SUFFIX -posix)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
