# SPDX-License-Identifier: MIT
# nlohmann-json for a cross build: the header-only library as Debian installs it for the
# build machine, its folder nlohmann/ alone, so that no other header of the build machine's
# /usr/include reaches the target's compiler.
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    set(nlohmann_json_FOUND FALSE)
    set(nlohmann_json_NOT_FOUND_MESSAGE "/usr/include/nlohmann/json.hpp is missing (nlohmann-json3-dev)")
elseif(NOT TARGET nlohmann_json::nlohmann_json)
    set(root ${CMAKE_BINARY_DIR}/nlohmann_json-include)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK /usr/include/nlohmann ${root}/nlohmann SYMBOLIC)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                          INTERFACE_INCLUDE_DIRECTORIES ${root})
endif()
