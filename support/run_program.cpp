// SPDX-License-Identifier: MIT
#include "support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace support {

namespace {

// A new empty file in the temporary folder, removed with the object.
class ScratchFile {
public:
    ScratchFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zovi-run-XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd >= 0) {
            ::close(fd);
        } else {
            path_.clear();
        }
    }
    ~ScratchFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool made() const { return !path_.empty(); }
    const char* path() const { return path_.c_str(); }

    void write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    std::string read() const {
        std::ifstream file(path_, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

int statusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// The child's standard input, output and errors, as spawn sets them up. For a closed pipe
// the writing end stays open here until the child has it, then is closed.
class Redirections {
public:
    Redirections(const ScratchFile& in, const ScratchFile& out, const ScratchFile& err, Stdout to) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, in.path(), O_RDONLY, 0);
        switch (to) {
            case Stdout::File:
                posix_spawn_file_actions_addopen(&actions_, 1, out.path(), O_WRONLY | O_TRUNC, 0);
                break;
            case Stdout::FullDisk:
                posix_spawn_file_actions_addopen(&actions_, 1, "/dev/full", O_WRONLY, 0);
                break;
            case Stdout::ClosedPipe: {
                int ends[2] = {-1, -1};
                if (::pipe(ends) != 0) {
                    made_ = false;
                    break;
                }
                ::close(ends[0]);  // nobody will ever read
                pipeEnd_ = ends[1];
                posix_spawn_file_actions_adddup2(&actions_, pipeEnd_, 1);
                posix_spawn_file_actions_addclose(&actions_, pipeEnd_);
                break;
            }
        }
        posix_spawn_file_actions_addopen(&actions_, 2, err.path(), O_WRONLY | O_TRUNC, 0);
    }
    ~Redirections() {
        posix_spawn_file_actions_destroy(&actions_);
        closePipe();
    }
    Redirections(const Redirections&) = delete;
    Redirections& operator=(const Redirections&) = delete;

    bool made() const { return made_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    // Once the child has been started: it holds its own copy.
    void closePipe() {
        if (pipeEnd_ >= 0) {
            ::close(pipeEnd_);
            pipeEnd_ = -1;
        }
    }

private:
    posix_spawn_file_actions_t actions_;
    int pipeEnd_ = -1;
    bool made_ = true;
};

// The strings as a null-terminated array of pointers, as exec wants them.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program; its pid, or nothing where it could not be started.
std::optional<pid_t> spawn(const std::string& path, const std::vector<std::string>& args,
                           const RunOptions& options, Redirections& redirections) {
    std::vector<std::string> argv = {path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envp;
    if (options.environment != nullptr) {
        envp = pointersTo(*options.environment);
    }
    // An ignored signal stays ignored in the child.
    const auto previousPipeAction =
        ::signal(SIGPIPE, options.to == Stdout::ClosedPipe ? SIG_IGN : SIG_DFL);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, path.c_str(), redirections.actions(), nullptr, argvPointers.data(),
                    options.environment != nullptr ? envp.data() : environ);
    ::signal(SIGPIPE, previousPipeAction);
    redirections.closePipe();
    return spawned == 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// Waits for the program to end, or kills it once the timeout has passed. Returns its wait
// status; `timedOut` says whether it was killed.
int waitFor(pid_t pid, std::optional<std::chrono::milliseconds> timeout, bool& timedOut) {
    int waitStatus = 0;
    if (!timeout) {
        ::waitpid(pid, &waitStatus, 0);
        return waitStatus;
    }
    const auto deadline = std::chrono::steady_clock::now() + *timeout;
    while (::waitpid(pid, &waitStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &waitStatus, 0);
            break;
        }
        ::usleep(10000);
    }
    return waitStatus;
}

}  // namespace

ProgramRun runProgram(const std::string& path, const std::vector<std::string>& args,
                      const RunOptions& options) {
    ProgramRun run;
    const ScratchFile in;
    const ScratchFile out;
    const ScratchFile err;
    if (!in.made() || !out.made() || !err.made()) {
        return run;
    }
    in.write(options.input);
    Redirections redirections(in, out, err, options.to);
    if (!redirections.made()) {
        return run;
    }
    const std::optional<pid_t> pid = spawn(path, args, options, redirections);
    if (!pid) {
        return run;
    }
    run.started = true;
    run.status = statusOf(waitFor(*pid, options.timeout, run.timedOut));
    run.out = options.to == Stdout::File ? out.read() : "";
    run.err = err.read();
    return run;
}

}  // namespace support
