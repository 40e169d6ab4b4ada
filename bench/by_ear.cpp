// SPDX-License-Identifier: MIT
// Playing by ear, headless: how many balls a game a player who only hears the audio cues
// returns, against a paddle that never moves, over the same seeded games
// (support/play_by_ear.h), with a player who sees the ball for reference. A count, not a
// timing: the same build gives the same figures on any machine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/play_by_ear.h"
#include "support/steering.h"

namespace {

constexpr uint32_t kSeed = 20270102;
constexpr uint64_t kGames = 200;

// Reads the ball's place, as no listener can: keeps the paddle's centre on the ball's.
struct SightedPlayer {
    const game::Form1* form;
    void hear(const playfield::cues::Cues& /*cues*/) {}
    void tickPassed() {}
    int16_t key() const {
        return support::keyTowards(form->shpBall.Top + form->shpBall.Height / 2, form->shpPlayer1);
    }
};

void report(const std::string& who, const support::ByEarCounts& c) {
    const auto games = static_cast<double>(c.games);
    std::printf("%-32s %6llu %10.2f %10.2f %10.2f %8.0f%s\n", who.c_str(),
                static_cast<unsigned long long>(c.games), c.returnsPerGame(),
                static_cast<double>(c.lostByPlayer) / games,
                static_cast<double>(c.lostByComputer) / games, static_cast<double>(c.ticks) / games,
                c.error ? "  (ended by a run-time error)" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t games = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : kGames;
    if (games == 0) {
        std::fprintf(stderr, "usage: by_ear [GAMES]   (default %llu)\n",
                     static_cast<unsigned long long>(kGames));
        return 2;
    }
    std::printf("%-32s %6s %10s %10s %10s %8s\n", "player", "games", "returns/g", "you lost/g",
                "cpu lost/g", "ticks/g");
    {
        support::HeardTable table(kSeed);
        support::StillPaddle still;
        report("a paddle that never moves", support::playGames(table, games, still));
    }
    for (const std::size_t reaction : {std::size_t{0}, std::size_t{6}, std::size_t{13}}) {
        support::HeardTable table(kSeed);
        support::HearingPlayer player(reaction);
        report("by ear, reacting in " + std::to_string(reaction) + " ticks",
               support::playGames(table, games, player));
    }
    support::HeardTable table(kSeed);
    SightedPlayer sighted{&table.form};
    report("by sight, for reference", support::playGames(table, games, sighted));
}
