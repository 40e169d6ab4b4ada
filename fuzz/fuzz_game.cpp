// SPDX-License-Identifier: MIT
// Fuzzer of the game: turns its input into clicks, key events, runs of ticks and random
// draws, plays them on the headless runtime and aborts as soon as an invariant of natural
// play breaks, a handler raises a run-time error, or anything is handled after Exit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "game/form1.h"
#include "playfield/headless/headless_runtime.h"
#include "playfield/key_codes.h"
#include "playfield/layout.h"
#include "playfield/random_value.h"
#include "support/natural_play.h"

namespace {

using playfield::headless::HeadlessRuntime;

// Bounds the work per input, so that no input takes long whatever its runs of ticks.
constexpr uint64_t kTickBudget = 1 << 17;

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "zovi game fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

// Reads the input front to back; past its end every read gives 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Little-endian; each byte is read in its own statement, so the order is fixed.
    uint32_t bytes(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value |= static_cast<uint32_t>(byte()) << (8 * i);
        }
        return value;
    }
    int16_t int16() { return static_cast<int16_t>(bytes(2)); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Everything an event could change, to show that nothing is handled after the end.
struct Picture {
    using Object = std::variant<playfield::CommandButton, playfield::Timer, playfield::Label,
                                playfield::Shape>;

    game::StateRecord state;
    std::array<Object, playfield::kLayout.size()> objects;
    uint64_t ticks;
    uint64_t beeps;

    static Picture of(const game::Form1& f, const HeadlessRuntime& rt) {
        Picture p{f.state, {}, rt.ticks(), rt.beeps()};
        for (std::size_t i = 0; i < p.objects.size(); ++i) {
            p.objects[i] = playfield::visitObject(f, playfield::kLayout[i],
                                                  [](const auto& o) { return Object(o); });
        }
        return p;
    }

    bool operator==(const Picture&) const = default;
};

class Session {
public:
    explicit Session(uint32_t seed) {
        rt_.attach(form_);
        rt_.useGenerator(seed);
        if (!rt_.load()) {
            fail("start-up was not handled");
        }
        check();
    }

    bool exhausted() const { return ticks_ >= kTickBudget; }

    void clickPlay() { handled(rt_.clickPlay()); }
    void clickExit() {
        const bool delivered = rt_.clickExit();
        if (delivered && !ended_ && !rt_.ended()) {
            fail("Exit was handled but did not end the game");
        }
        handled(delivered);
    }
    void keyDown(int16_t code, int16_t shift) { handled(rt_.keyDown(code, shift)); }
    void keyUp(int16_t code, int16_t shift) { handled(rt_.keyUp(code, shift)); }
    void queueRandom(float r) { rt_.queueRandom(r); }

    void ticks(uint32_t count) {
        for (uint32_t i = 0; i < count && !exhausted(); ++i) {
            if (!tick()) {
                return;
            }
        }
    }

    // Plays count ticks with the automatic player steering before each one.
    void autoplay(uint32_t count, float aim) {
        support::NaturalPlayer player(rt_, form_, aim);
        for (uint32_t i = 0; i < count && !exhausted(); ++i) {
            if (rt_.ended()) {
                return;
            }
            player.steer();
            check();
            if (!tick()) {
                return;
            }
        }
    }

private:
    bool tick() {
        const uint64_t delivered = rt_.tick(1);
        ++ticks_;
        handled(delivered == 1);
        return delivered == 1;
    }

    void handled(bool delivered) {
        if (ended_) {
            if (delivered) {
                fail("an event was handled after the program ended");
            }
            if (Picture::of(form_, rt_) != atEnd_) {
                fail("the game changed after it ended");
            }
            return;
        }
        check();
        if (rt_.ended()) {
            ended_ = true;
            atEnd_ = Picture::of(form_, rt_);
        }
    }

    void check() {
        if (rt_.error()) {
            fail("run-time error in natural play", *rt_.error());
        }
        if (const char* broken = support::brokenInvariant(form_)) {
            fail(broken);
        }
    }

    HeadlessRuntime rt_;
    game::Form1 form_{rt_};
    uint64_t ticks_ = 0;
    bool ended_ = false;
    Picture atEnd_{};
};

// A key code: the arrows most of the time, any 16-bit code otherwise.
int16_t keyCode(Input& in) {
    const uint8_t pick = in.byte();
    if (pick % 4 == 0) {
        return playfield::kKeyUp;
    }
    if (pick % 4 == 1) {
        return playfield::kKeyDown;
    }
    return in.int16();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Session game(in.bytes(4));
    while (!in.empty() && !game.exhausted()) {
        const uint8_t op = in.byte();
        switch (op % 8) {
            case 0:
                game.clickPlay();
                break;
            case 1:
                // Exit ends everything that follows, so it takes one exact byte.
                if (op == 1) {
                    game.clickExit();
                } else {
                    game.clickPlay();
                }
                break;
            case 2: {
                const int16_t code = keyCode(in);
                game.keyDown(code, in.int16());
                break;
            }
            case 3: {
                const int16_t code = keyCode(in);
                game.keyUp(code, in.int16());
                break;
            }
            case 4:
                game.ticks(1u + in.byte());
                break;
            case 5:
                game.ticks((1u + in.byte()) * 64u);
                break;
            case 6:
                game.queueRandom(playfield::randomValue(in.bytes(3)));
                break;
            default: {
                const uint32_t count = (1u + in.byte()) * 16u;
                const float aim = static_cast<float>(static_cast<int8_t>(in.byte())) * 4;
                game.autoplay(count, aim);
                break;
            }
        }
    }
    return 0;
}
