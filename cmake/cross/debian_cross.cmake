# SPDX-License-Identifier: MIT
# What the toolchain files beside this one share: Debian's cross compiler for
# ZOVI_CROSS_TRIPLE, its libraries and headers under /usr/TRIPLE, and nlohmann-json, which
# is header-only, from the build machine's own headers (nlohmann_json/ here).
set(CMAKE_CXX_COMPILER ${ZOVI_CROSS_TRIPLE}-g++${ZOVI_CROSS_SUFFIX})
set(CMAKE_FIND_ROOT_PATH /usr/${ZOVI_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/nlohmann_json CACHE PATH
    "nlohmann-json for the target: the build machine's headers")
