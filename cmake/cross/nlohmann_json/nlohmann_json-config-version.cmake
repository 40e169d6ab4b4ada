# SPDX-License-Identifier: MIT
# The version of the headers the config beside this one points at.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
