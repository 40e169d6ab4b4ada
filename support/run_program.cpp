// SPDX-License-Identifier: MIT
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace support {

namespace {

// A new empty file in the temporary folder, removed with the object.
class ScratchFile {
public:
    ScratchFile() {
        const char* dir = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset, since it would put the file in the root folder; both
        // cases fall back to /tmp.
        path_ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/zovi-run-XXXXXX";
        // mkstemp overwrites the six X's in place, so it needs the string's own writable buffer.
        // The file exists from here on; its descriptor isn't needed, because the child and the
        // methods below open it by path.
        const int fd = ::mkstemp(path_.data());
        if (fd >= 0) {
            ::close(fd);
        } else {
            // An empty path marks failure: made() reports it, and the destructor then has nothing
            // to remove.
            path_.clear();
        }
    }
    ~ScratchFile() {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    // A copy would share the path, and the first of the two to go would remove the file under the
    // other.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool made() const { return !path_.empty(); }
    const char* path() const { return path_.c_str(); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a child opens it.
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

// Follows the shell's convention: an exit with 3 gives 3, an end by SIGKILL (9) gives 128 + 9 =
// 137.
int statusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// The child's standard input, output and errors, as spawn sets them up. For a closed pipe
// the writing end stays open here until the child has it, then is closed.
class Redirections {
public:
    // Nothing is opened in the child yet: the actions are recorded here and carried out, in this
    // order, when posix_spawn starts it.
    Redirections(const ScratchFile& in, const ScratchFile& out, const ScratchFile& err, Stdout to) {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_addopen(&actions_, 0, in.path(), O_RDONLY, 0);
        switch (to) {
            case Stdout::File:
                // No O_CREAT, because the scratch file already exists; the mode of 0 is therefore
                // unused.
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
                // With the reading end closed before the spawn, the child can't inherit it, so its
                // writes fail with EPIPE instead of filling a pipe buffer.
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
        // The -1 makes a second call harmless: spawn closes the pipe, and the destructor calls
        // this again.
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
        // The pointers borrow the strings' buffers, so the strings must outlive the result and
        // stay unchanged. The cast is there because exec's argument type has no const.
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program; its pid, or nothing where it could not be started.
std::optional<pid_t> spawn(const std::string& path, const std::vector<std::string>& args,
                           const RunOptions& options, Redirections& redirections) {
    // By convention the first argument is the program's own name, which callers leave out of args.
    std::vector<std::string> argv = {path};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvPointers = pointersTo(argv);
    std::vector<char*> envp;
    // An empty environment differs from nullptr: it yields a lone terminating null, so the child
    // starts with no variables instead of inheriting this process's.
    if (options.environment != nullptr) {
        envp = pointersTo(*options.environment);
    }
    // An ignored signal stays ignored in the child.
    const auto previousPipeAction =
        ::signal(SIGPIPE, options.to == Stdout::ClosedPipe ? SIG_IGN : SIG_DFL);
    pid_t pid = 0;
    // The child inherits the SIGPIPE action in force during this call, so the call must stay
    // between setting and restoring it. posix_spawn returns an error number, 0 for success, and
    // doesn't search PATH.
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
    // With WNOHANG, 0 means still running. The loop looks about every 10 ms, so an end or a passed
    // deadline is noticed up to that much late.
    while (::waitpid(pid, &waitStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL can't be caught, so the blocking wait that follows is short; it collects the
            // status and leaves no zombie.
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
    // The untouched result tells the caller of the failure: started false, status -1.
    if (!in.made() || !out.made() || !err.made()) {
        return run;
    }
    // All input is on disk before the program starts. With files instead of pipes, neither side
    // can block on the other however much is written.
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

// Where a pipe can't be made, the members keep their -1 and started() is false.
Conversation::Conversation(const std::vector<std::string>& command) {
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (command.empty() || ::pipe(toChild) != 0) {
        return;
    }
    if (::pipe(fromChild) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // Once duplicated onto 0 and 1, the originals must go: a child still holding the writing end
    // of its own input would never see that input end.
    for (const int end : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) {
        posix_spawn_file_actions_addclose(&actions, end);
    }
    std::vector<char*> argv = pointersTo(command);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        pid_ = pid;
    }
    // The child's two ends are closed here as well; while this process held the writing end of the
    // output, nextLine could not see that output end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    toProgram_ = toChild[1];
    fromProgram_ = fromChild[0];
}

Conversation::~Conversation() {
    // finish() sets pid_ to -1 once the program is reaped, so a process number that may since be
    // reused is not killed here.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (const int end : {toProgram_, fromProgram_}) {
        if (end >= 0) {
            ::close(end);
        }
    }
}

bool Conversation::send(const std::string& line) const {
    const std::string text = line + "\n";
    const auto previousPipeAction = ::signal(SIGPIPE, SIG_IGN);  // a reader gone: false
    const bool sent = toProgram_ >= 0 && ::write(toProgram_, text.data(), text.size()) ==
                                             static_cast<ssize_t>(text.size());
    ::signal(SIGPIPE, previousPipeAction);
    return sent;
}

std::optional<std::string> Conversation::nextLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Bytes already read are served first, without polling. If one read brings "a\nb\nc", two
    // calls return "a" and "b", while "c" waits for its newline.
    while (pending_.find('\n') == std::string::npos) {
        // Recomputed on each pass, so output that trickles in without a newline can't stretch the
        // timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fromProgram_, POLLIN, 0};
        if (fromProgram_ < 0 || left.count() <= 0 ||
            ::poll(&ready, 1, static_cast<int>(left.count())) != 1) {
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t got = ::read(fromProgram_, buffer, sizeof buffer);
        // 0 is the end of the output, a negative count an error; an unfinished line stays in
        // pending_.
        if (got <= 0) {
            return std::nullopt;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t end = pending_.find('\n');
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
}

ProgramRun Conversation::finish(std::chrono::milliseconds timeout) {
    ProgramRun run;
    if (pid_ <= 0) {
        return run;
    }
    run.started = true;
    ::close(toProgram_);
    // Closing the input lets a program that reads to its end finish by itself. The -1 keeps the
    // destructor from closing the descriptor twice.
    toProgram_ = -1;
    run.status = statusOf(waitFor(pid_, timeout, run.timedOut));
    pid_ = -1;
    run.out = std::move(pending_);
    // A moved-from string has no specified content, so it is emptied explicitly.
    pending_.clear();
    return run;
}

}  // namespace support
