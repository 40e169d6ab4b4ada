// SPDX-License-Identifier: MIT
// Golden scripts: each script in golden/ is run through the real zovi-trace executable and
// its output compared, as JSON values, with lines whose values were worked out by hand
// from the game's rules (the reasoning is kept in each expectation's "why"). The scripts
// are those the folder holds, each NAME.trace beside its NAME.expected.json: a new pair is
// run as it is dropped in, and a file without its pair fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "tests/table_rows.h"
#include "trace_test_support.h"

namespace trace::testing {
namespace {

using zovi_test::kRowName;
using zovi_test::PrintTo;

// A golden script by its name, or, where problem is not empty, what keeps the folder from
// giving one.
struct Golden {
    std::string name;
    std::string problem;
};

bool isTestName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_';
    });
}

// The golden scripts in `dir`, by name. A script without its expectation or the reverse, a
// name a test cannot take (letters, digits and underscores), a folder that cannot be read
// or that holds no script: each comes back as an entry with its problem, which fails, so
// that nothing in the folder is passed over unseen. Other files are not scripts.
std::vector<Golden> findGoldenScripts(const std::filesystem::path& dir) {
    constexpr std::string_view kScript = ".trace";
    constexpr std::string_view kExpected = ".expected.json";
    struct Files {
        bool script = false;
        bool expected = false;
    };
    std::map<std::string, Files> found;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(dir, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        if (file.ends_with(kExpected)) {
            found[file.substr(0, file.size() - kExpected.size())].expected = true;
        } else if (file.ends_with(kScript)) {
            found[file.substr(0, file.size() - kScript.size())].script = true;
        }
    }
    if (error) {
        return {{"UnreadableFolder", "cannot read " + dir.string() + ": " + error.message()}};
    }
    if (found.empty()) {
        return {{"NoScripts", "no golden script in " + dir.string()}};
    }
    std::vector<Golden> scripts;
    for (const auto& [name, files] : found) {
        Golden golden{name, ""};
        // The binding by its own reference: clang before 16 cannot capture a structured
        // binding.
        const auto unpaired = [&stem = name](std::string_view has, std::string_view lacks) {
            std::string problem = stem;
            problem.append(has).append(" has no ").append(stem).append(lacks).append(" beside it");
            return problem;
        };
        if (!isTestName(name)) {
            // Named with every other character as '_', so that the test can run and fail.
            golden.name = name.empty() ? "_" : name;
            std::replace_if(
                golden.name.begin(), golden.name.end(),
                [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
            golden.problem = "\"" + name + "\" cannot name a test: letters, digits and underscores";
        } else if (!files.expected) {
            golden.problem = unpaired(kScript, kExpected);
        } else if (!files.script) {
            golden.problem = unpaired(kExpected, kScript);
        }
        scripts.push_back(golden);
    }
    return scripts;
}

class GoldenScript : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenScript, MatchesTheHandWorkedLines) {
    ASSERT_EQ(GetParam().problem, "");
    const std::string base = std::string(ZOVI_TRACE_GOLDEN_DIR) + "/" + GetParam().name;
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
                         ::testing::ValuesIn(findGoldenScripts(ZOVI_TRACE_GOLDEN_DIR)), kRowName);

// A folder of the tests' own, under gtest's temporary folder, removed again at the end.
class GoldenFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              (std::string("zovi_golden_") + test->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(std::filesystem::create_directories(dir));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& file) { std::ofstream(dir / file) << "x\n"; }

    std::filesystem::path dir;
};

// A pair dropped into the folder is found without being listed anywhere; a file without its
// pair is reported, not skipped; other files are no scripts.
TEST_F(GoldenFolder, FindsEachPairAndReportsAFileWithoutItsPair) {
    for (const char* file :
         {"dropped_in.trace", "dropped_in.expected.json", "no_expectation.trace",
          "no_script.expected.json", "bad-name.trace", "bad-name.expected.json", "notes.txt"}) {
        write(file);
    }
    const std::vector<Golden> found = findGoldenScripts(dir);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "bad_name");
    EXPECT_EQ(found[0].problem, "\"bad-name\" cannot name a test: letters, digits and underscores");
    EXPECT_EQ(found[1].name, "dropped_in");
    EXPECT_EQ(found[1].problem, "");
    EXPECT_EQ(found[2].name, "no_expectation");
    EXPECT_EQ(found[2].problem,
              "no_expectation.trace has no no_expectation.expected.json beside it");
    EXPECT_EQ(found[3].name, "no_script");
    EXPECT_EQ(found[3].problem, "no_script.expected.json has no no_script.trace beside it");
}

// A folder with no script, or none at all (a wrong path), fails rather than run nothing.
TEST_F(GoldenFolder, ReportsAFolderWithNoScriptOrNoFolder) {
    write("notes.txt");
    const std::vector<Golden> empty = findGoldenScripts(dir);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].problem, "no golden script in " + dir.string());
    const std::vector<Golden> missing = findGoldenScripts(dir / "missing");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].problem.find("cannot read " + (dir / "missing").string()),
              std::string::npos)
        << missing[0].problem;
}

}  // namespace
}  // namespace trace::testing
