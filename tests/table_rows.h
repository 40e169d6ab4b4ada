// SPDX-License-Identifier: MIT
// The rows of a table of test cases, each named by its `name` member: that name is the test
// instance's and what gtest prints for the row (in the listing and in a failure), in every
// test area.
//
//   struct Case { const char* name; ... };
//   using zovi_test::PrintTo;  // beside Case: gtest finds a row's printer in its namespace
//   INSTANTIATE_TEST_SUITE_P(Group, Test, ::testing::ValuesIn(kCases), zovi_test::kRowName);
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace zovi_test {

// A row that names itself.
template <typename Row>
concept NamedRow = requires(const Row& row) {
    std::string_view(row.name);
};

// Prints a row as its name rather than as its bytes.
template <NamedRow Row>
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// Names each instance of a table after its row.
inline constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace zovi_test
