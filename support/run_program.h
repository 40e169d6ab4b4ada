// SPDX-License-Identifier: MIT
// Runs a program as a shell would, for the tests that check what an executable writes and how
// it ends: its standard input from given bytes, its output and errors captured, its exit
// status or the signal that ended it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace support {

// Where the program's standard output goes: a file that is read back, a full disk
// (/dev/full), or a pipe whose reader has gone, with SIGPIPE ignored.
enum class Stdout { File, FullDisk, ClosedPipe };

struct RunOptions {
    std::string input;  // all of standard input
    Stdout to = Stdout::File;
    // The whole environment, "NAME=value" each; nullptr: this process's own.
    const std::vector<std::string>* environment = nullptr;
    // Killed once this has passed without its ending; none: waited for as long as it runs.
    std::optional<std::chrono::milliseconds> timeout;
};

struct ProgramRun {
    bool started = false;
    bool timedOut = false;  // killed at the timeout
    int status = -1;        // the exit status, or 128 + the signal that ended it
    std::string out;        // empty unless to is Stdout::File
    std::string err;
};

// Runs `path` with `args` (not counting the program's own name) and waits for it.
ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// A program talked with line by line, as another tool drives it: `command` (the program, then
// its arguments) with its standard input and output on pipes, its errors this process's.
// Killed, if it still runs, when the object goes.
class Conversation {
public:
    explicit Conversation(const std::vector<std::string>& command);
    ~Conversation();
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    bool started() const { return pid_ > 0; }
    // Writes `line` and its newline; false where the program no longer reads.
    bool send(const std::string& line) const;
    // The next line it writes, without its newline; none where none comes within `timeout`
    // or its output ends first.
    std::optional<std::string> nextLine(std::chrono::milliseconds timeout);
    // Closes its input and waits for its end, killing it once `timeout` has passed: `status`
    // and `timedOut` as runProgram's, `out` what it wrote after the last line read.
    ProgramRun finish(std::chrono::milliseconds timeout);

private:
    int pid_ = -1;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    std::string pending_;  // read, not yet given as a line
};

}  // namespace support
