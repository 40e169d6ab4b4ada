// SPDX-License-Identifier: MIT
// The JSON that zovi-trace writes, as its readers parse it too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trace {

// Keys in insertion order, and float as the real type: a single is then written in the
// shortest form that reads back as the same single, never widened to a double first, and
// read back it parses to the nearest single, so it compares exactly with what was stored.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

}  // namespace trace
