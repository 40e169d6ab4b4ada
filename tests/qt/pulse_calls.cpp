// SPDX-License-Identifier: MIT
// Preloaded into the game by the beep's script test (beeps.sh): counts the game's requests to
// the sound server that start or stop its stream, or carry samples. Each call of
// pa_stream_cork or pa_stream_write appends a line, "cork 1", "cork 0" or "write BYTES", to the
// file named in ZOVI_PULSE_CALLS, and then goes on to libpulse's own. The library links no
// libpulse itself: the game loads that with its beep module, after the first frame, and
// privately, so libpulse's own functions are looked up in it, loaded by then.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <pulse/stream.h>

namespace {

void note(const char* line, int length) {
    static const int file = [] {
        const char* path = std::getenv("ZOVI_PULSE_CALLS");
        return path != nullptr ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    if (file >= 0 && length > 0) {
        [[maybe_unused]] const ssize_t written = ::write(file, line, static_cast<size_t>(length));
    }
}

template <typename Function>
Function libpulses(const char* name) {
    void* libpulse = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    void* function = libpulse != nullptr ? dlsym(libpulse, name) : nullptr;
    if (function == nullptr) {
        std::fprintf(stderr, "pulse_calls: no %s in a loaded libpulse\n", name);
        std::abort();
    }
    return reinterpret_cast<Function>(function);
}

}  // namespace

// The parameters are named as libpulse's declarations name them (stream.h): s the stream, b
// whether to cork it, cb and userdata the callback.
extern "C" pa_operation* pa_stream_cork(pa_stream* s, int b, pa_stream_success_cb_t cb,
                                        void* userdata) {
    static const auto real = libpulses<decltype(&pa_stream_cork)>("pa_stream_cork");
    char line[32];
    note(line, std::snprintf(line, sizeof line, "cork %d\n", b != 0 ? 1 : 0));
    return real(s, b, cb, userdata);
}

extern "C" int pa_stream_write(pa_stream* p, const void* data, size_t nbytes, pa_free_cb_t free_cb,
                               int64_t offset, pa_seek_mode_t seek) {
    static const auto real = libpulses<decltype(&pa_stream_write)>("pa_stream_write");
    char line[48];
    note(line, std::snprintf(line, sizeof line, "write %zu\n", nbytes));
    return real(p, data, nbytes, free_cb, offset, seek);
}
