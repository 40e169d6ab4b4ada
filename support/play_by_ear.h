// SPDX-License-Identifier: MIT
// Playing by ear on the headless runtime, for the audio-cue benchmark and its test: a player
// who only hears the cue model's output (the guide tone's pitch), never the objects, and a
// paddle that never moves, each over whole games. Header only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/form1.h"
#include "playfield/cues/cue_model.h"
#include "playfield/headless/headless_runtime.h"
#include "playfield/key_codes.h"

namespace support {

// Steers by the guide tone alone: holds Up while it sounds above the middle pitch, Down while
// below, and no key at the middle or while no guide sounds. It reacts to what it heard
// reactionTicks ticks ago: a person needs a fifth of a second or so, 13 ticks; 0 is a
// machine's reflex.
class HearingPlayer {
public:
    static constexpr std::size_t kMaxReactionTicks = 31;

    explicit HearingPlayer(std::size_t reactionTicks = 0)
        : reactionTicks_(reactionTicks < kMaxReactionTicks ? reactionTicks : kMaxReactionTicks) {}

    // What a handler made heard.
    void hear(const playfield::cues::Cues& cues) { latest_ = cues.guide; }
    // The tick has run and its cues are heard: they join the player's delay.
    void tickPassed() {
        next_ = (next_ + 1) % heard_.size();
        heard_[next_] = latest_;
    }

    // The arrow key to hold for the coming tick, 0 for none.
    int16_t key() {
        using playfield::cues::kGuideMiddleHz;
        const std::size_t n = heard_.size();
        const playfield::cues::Guide& guide =
            reactionTicks_ == 0 ? latest_ : heard_[(next_ + n - reactionTicks_) % n];
        if (!guide.sounding || guide.frequencyHz == kGuideMiddleHz) {
            return 0;
        }
        return guide.frequencyHz > kGuideMiddleHz ? playfield::kKeyUp : playfield::kKeyDown;
    }

private:
    std::size_t reactionTicks_;
    playfield::cues::Guide latest_;
    std::array<playfield::cues::Guide, kMaxReactionTicks + 1> heard_{};  // after each tick
    std::size_t next_ = 0;
};

struct ByEarCounts {
    uint64_t games = 0;
    uint64_t ticks = 0;
    uint64_t returns = 0;  // balls the player's paddle sent back
    uint64_t lostByPlayer = 0;
    uint64_t lostByComputer = 0;
    uint64_t keyEvents = 0;
    uint64_t playerHitCues = 0;  // the model's own count of the returns, which must agree
    bool error = false;          // a run-time error ended the play

    double returnsPerGame() const {
        return games == 0 ? 0 : static_cast<double>(returns) / static_cast<double>(games);
    }
};

// A paddle that is never moved: what a player who cannot locate the ball does no better than.
struct StillPaddle {
    void hear(const playfield::cues::Cues& /*cues*/) {}
    void tickPassed() {}
    static int16_t key() { return 0; }
};

// A game on the headless runtime, its draws from a seeded generator, with the cue model that
// follows it.
struct HeardTable {
    explicit HeardTable(uint32_t seed) {
        runtime.attach(form);
        runtime.useGenerator(seed);
    }

    playfield::headless::HeadlessRuntime runtime;
    game::Form1 form{runtime};
    playfield::cues::CueModel model;
};

// Plays `games` whole games on `table` with `player`, which holds the key that its key() gives
// for each tick. The cue model follows every handler, as the desktop runtime runs it, and the
// player hears its output after each (HearingPlayer hears nothing else).
template <typename Player>
ByEarCounts playGames(HeardTable& table, uint64_t games, Player& player) {
    using playfield::cues::CueKind;
    playfield::headless::HeadlessRuntime& runtime = table.runtime;
    const game::Form1& form = table.form;
    playfield::cues::CueModel& model = table.model;
    ByEarCounts counts;
    const auto heard = [&] {
        const playfield::cues::Cues cues = model.update(form);
        for (std::size_t i = 0; i < cues.count; ++i) {
            counts.playerHitCues += cues.events[i].kind == CueKind::PlayerHit ? 1 : 0;
        }
        player.hear(cues);
    };
    runtime.load();
    heard();
    int16_t held = 0;
    while (counts.games < games && !runtime.error()) {
        if (!runtime.clickPlay()) {
            break;
        }
        ++counts.games;
        heard();
        while (form.Timer1.Interval != 0 && !runtime.error()) {
            const int16_t want = player.key();
            if (want != held) {
                if (held != 0) {
                    runtime.keyUp(held, 0);
                    ++counts.keyEvents;
                    heard();
                }
                if (want != 0) {
                    runtime.keyDown(want, 0);
                    ++counts.keyEvents;
                    heard();
                }
                held = want;
            }
            const game::StateRecord before = form.state;
            runtime.tick();
            ++counts.ticks;
            heard();
            player.tickPassed();
            const game::StateRecord& after = form.state;
            counts.returns += before.ballStepX < 0 && after.ballStepX > 0 ? 1 : 0;
            if (after.ballNumber != before.ballNumber) {
                // Served towards the side that lost it.
                (after.ballStepX < 0 ? counts.lostByPlayer : counts.lostByComputer) += 1;
            }
        }
    }
    counts.error = runtime.error().has_value();
    return counts;
}

}  // namespace support
