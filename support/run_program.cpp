// SPDX-License-Identifier: MIT
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path(), O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    switch (options.to) {
        case Stdout::File:
            posix_spawn_file_actions_addopen(&actions, 1, out.path(), O_WRONLY | O_TRUNC, 0);
            break;
        case Stdout::FullDisk:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Stdout::ClosedPipe:
            if (::pipe(pipeEnds) != 0) {
                posix_spawn_file_actions_destroy(&actions);
                return run;
            }
            ::close(pipeEnds[0]);  // nobody will ever read
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
            break;
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.path(), O_WRONLY | O_TRUNC, 0);

    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (options.environment != nullptr) {
        for (const std::string& entry : *options.environment) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
    }

    // An ignored signal stays ignored in the child.
    const auto previousPipeAction =
        ::signal(SIGPIPE, options.to == Stdout::ClosedPipe ? SIG_IGN : SIG_DFL);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(),
                                    options.environment != nullptr ? envp.data() : environ);
    ::signal(SIGPIPE, previousPipeAction);
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0) {
        ::close(pipeEnds[1]);
    }
    if (spawned != 0) {
        return run;
    }
    run.started = true;

    int waitStatus = 0;
    if (!options.timeout) {
        ::waitpid(pid, &waitStatus, 0);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + *options.timeout;
        while (::waitpid(pid, &waitStatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                run.timedOut = true;
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &waitStatus, 0);
                break;
            }
            ::usleep(10000);
        }
    }
    run.status = statusOf(waitStatus);
    run.out = options.to == Stdout::File ? out.read() : "";
    run.err = err.read();
    return run;
}

}  // namespace support
