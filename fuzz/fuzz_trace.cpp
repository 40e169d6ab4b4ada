// SPDX-License-Identifier: MIT
// Fuzzer of zovi-trace's input: any bytes as a script must give status 0, 1 or 2 and
// output that keeps the protocol: one valid JSON object per command carried out, in line
// order; a run-time error only on the last; and for bad input exactly one line on the
// error stream that names the line at fault.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/trace_session.h"
#include "tools/trace_tokens.h"

namespace {

// Bounds the work per input: longer scripts, or scripts whose tick commands ask for more
// timer events in all, are not run.
constexpr std::size_t kMaxInput = 1 << 14;
constexpr uint64_t kTickBudget = 100'000;

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "zovi-trace fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

// The script as the protocol reads it: its commands with their line numbers (blank and
// comment lines skipped), and an upper bound of the timer events its tick commands ask
// for. A count that is not a plain number is taken at its leading digits, or as 1. Start-up
// stops the timer, and only Play or a set of Timer1 starts it again: a script that names
// neither may ask for any number of ticks, since none is delivered.
struct Script {
    std::vector<int64_t> commandLines;
    uint64_t ticksAskedFor = 0;
    bool mayStartTimer = false;

    explicit Script(std::string_view text) {
        int64_t number = 0;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            ++number;
            line = trace::withoutCarriageReturn(line);
            const std::vector<std::string_view> t = trace::splitTokens(line);
            if (trace::isSkipped(t)) {
                continue;
            }
            commandLines.push_back(number);
            if (line.find("Play") != std::string_view::npos ||
                line.find("Timer1") != std::string_view::npos) {
                mayStartTimer = true;
            }
            if (t[0] == "tick") {
                ticksAskedFor += tickCount(t);
            }
        }
    }

    static uint64_t tickCount(const std::vector<std::string_view>& t) {
        if (t.size() < 2) {
            return 1;
        }
        uint64_t n = 0;
        for (char c : t[1]) {
            if (c < '0' || c > '9') {
                break;
            }
            n = n * 10 + static_cast<uint64_t>(c - '0');
            if (n > kTickBudget) {
                return kTickBudget + 1;
            }
        }
        return n == 0 ? 1 : n;
    }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            fail("output does not end with a newline", text);
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The JSON lines: each an object for the next command of the script, in order. Returns
// how they ended: "" when every line is plain, else "ended" or "error" of the last line.
std::string checkJson(const std::vector<std::string>& lines, const Script& script) {
    if (lines.size() > script.commandLines.size()) {
        fail("more JSON lines than commands");
    }
    std::string last;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!last.empty()) {
            fail("a JSON line after the end or a run-time error");
        }
        const nlohmann::json j = nlohmann::json::parse(lines[i], nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            fail("not a JSON object", lines[i]);
        }
        const auto line = j.find("line");
        if (line == j.end() || !line->is_number_integer() ||
            line->get<int64_t>() != script.commandLines[i]) {
            fail("the JSON line does not name its command's line", lines[i]);
        }
        const auto cmd = j.find("cmd");
        const auto ended = j.find("ended");
        const auto error = j.find("error");
        if (cmd == j.end() || !cmd->is_string() || ended == j.end() || !ended->is_boolean() ||
            error == j.end() || !(error->is_null() || error->is_string()) || !j.contains("state") ||
            !j.contains("objects") || !j.contains("window")) {
            fail("a JSON line without the protocol's keys", lines[i]);
        }
        if (error->is_string()) {
            last = "error";
        } else if (ended->get<bool>()) {
            last = "ended";
        }
    }
    return last;
}

// Status 2: exactly one line, naming the first command that printed nothing.
void checkBadInput(const std::string& err, const Script& script, std::size_t printed) {
    if (printed >= script.commandLines.size()) {
        fail("bad input, but every command printed");
    }
    if (err.empty() || err.back() != '\n' || err.find('\n') != err.size() - 1) {
        fail("bad input must give exactly one line on the error stream", err);
    }
    const std::string named = "line " + std::to_string(script.commandLines[printed]);
    const std::size_t at = err.find(named);
    const char after = at == std::string::npos ? '\0' : err[at + named.size()];
    if (at == std::string::npos || (after >= '0' && after <= '9')) {
        fail(("the error does not name " + named).c_str(), err);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Script script(input);
    if (script.mayStartTimer && script.ticksAskedFor > kTickBudget) {
        return 0;
    }

    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = trace::runTrace(in, out, err);
    if (status != trace::kExitDone && status != trace::kExitRunTimeError &&
        status != trace::kExitBadInput) {
        fail("exit status not 0, 1 or 2", std::to_string(status));
    }
    const std::vector<std::string> lines = linesOf(out.str());
    const std::string how = checkJson(lines, script);
    switch (status) {
        case trace::kExitDone:
            if (how == "error") {
                fail("status 0 after a run-time error");
            }
            if (how.empty() && lines.size() != script.commandLines.size()) {
                fail("status 0, yet commands were left unprinted");
            }
            break;
        case trace::kExitRunTimeError:
            if (how != "error") {
                fail("status 1 without a run-time error on the last line");
            }
            break;
        default:
            if (!how.empty()) {
                fail("status 2 after the program ended or failed");
            }
            checkBadInput(err.str(), script, lines.size());
            return 0;
    }
    if (!err.str().empty()) {
        fail("status 0 or 1 with text on the error stream", err.str());
    }
    return 0;
}
