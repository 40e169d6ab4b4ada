// SPDX-License-Identifier: MIT
// Golden scripts: each script in golden/ is run through the real zovi-trace executable and
// its output compared, as JSON values, with lines whose values were worked out by hand
// from the game's rules (the reasoning is kept in each expectation's "why").
#include <gtest/gtest.h>

#include <algorithm>

#include "trace_test_support.h"

namespace trace::testing {
namespace {

class GoldenScript : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenScript, MatchesTheHandWorkedLines) {
    const std::string base = std::string(ZOVI_TRACE_GOLDEN_DIR) + "/" + GetParam();
    const std::string script = readFile(base + ".trace");
    ASSERT_FALSE(script.empty()) << base;
    const Json expected = Json::parse(readFile(base + ".expected.json"));

    const Outcome run = runExecutable(script);
    EXPECT_EQ(run.exit, expected.at("exit").get<int>());
    EXPECT_EQ(run.err, "");
    const std::vector<Json> lines = parseLines(run.out);
    ASSERT_EQ(lines.size(), expected.at("outputLines").get<std::size_t>()) << run.out;

    int64_t previous = 0;
    for (const Json& line : lines) {
        expectOutputShape(line);
        ASSERT_GT(line.at("line").get<int64_t>(), previous);
        previous = line.at("line").get<int64_t>();
    }
    for (const Json& want : expected.at("lines")) {
        const int64_t number = want.at("line").get<int64_t>();
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const Json& line) {
            return line.at("line").get<int64_t>() == number;
        });
        ASSERT_NE(found, lines.end()) << "no output for line " << number;
        expectSubset(want, *found, "line " + std::to_string(number));
    }

    // The library entry point a fuzzer calls behaves exactly as the executable.
    const Outcome inProcess = runInProcess(script);
    EXPECT_EQ(inProcess.exit, run.exit);
    EXPECT_EQ(inProcess.out, run.out);
    EXPECT_EQ(inProcess.err, run.err);
}

INSTANTIATE_TEST_SUITE_P(Trace, GoldenScript,
                         ::testing::Values("serve_and_paddle_hit", "three_lost_balls",
                                           "overflow_error", "input_forms_and_fixtures",
                                           "deflection_ties", "paddle_bottom_rounded",
                                           "subnormal_positions"));

}  // namespace
}  // namespace trace::testing
