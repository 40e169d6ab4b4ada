# SPDX-License-Identifier: MIT
# Build for WebAssembly with Debian's emscripten: the game's core, zovi-trace (for node) and
# the web page's module. This file stands in for emcmake, which hands node a flag node 20
# rejects. emscripten's own tools are node programs that look for Debian's node modules (acorn)
# in /usr/share/nodejs, where a node from outside Debian does not look by itself. Debian's
# emscripten links its system libraries from a frozen cache of its own, which works offline:
# EM_CACHE must stay unset.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(ZOVI_NODE /usr/bin/node CACHE FILEPATH "The node that runs the WebAssembly tools")
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZOVI_NODE} CACHE FILEPATH "How the build runs a target program")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/nlohmann_json CACHE PATH
    "nlohmann-json for the target: the build machine's headers")
# The game reports its run-time errors as C++ exceptions, which emscripten leaves out unless
# asked: without them the first overflow would end the whole module.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)
