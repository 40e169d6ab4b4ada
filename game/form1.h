// SPDX-License-Identifier: MIT
// Form1: the game's one window. It owns the ten objects (from its base), the state record
// and the snapshot values of the tick, and the six handlers that are the whole game.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "playfield/form.h"
#include "playfield/key_codes.h"
#include "playfield/runtime.h"

namespace game {

// The game's constants, in scale units per tick unless said otherwise.
inline constexpr int16_t kServeStepX = 150;        // the ball's horizontal step
inline constexpr int16_t kPaddleStep = 150;        // the player's paddle, while an arrow is held
inline constexpr float kComputerPaddleStep = 250;  // the computer's paddle
inline constexpr double kServeRangeY = 50;         // a served ball's vertical step is 1 to this
inline constexpr double kDeflectionFactor = 0.55;  // how much a paddle hit bends the path
inline constexpr int16_t kBallsPerGame = 3;
inline constexpr int32_t kPlayInterval = 1;  // the timer's requested period in ms during play

// The state record: seven 16-bit fields, all 0 until start-up.
struct StateRecord {
    int16_t ballStepY = 0;       // the ball's vertical step; positive is downwards
    int16_t ballStepX = 0;       // the ball's horizontal step; positive is rightwards
    int16_t paddleStep = 0;      // the player's paddle step: -150, 0 or +150
    int16_t paddleStartTop = 0;  // where both paddles start each ball
    int16_t ballStartTop = 0;    // where each ball is served
    int16_t ballStartLeft = 0;
    int16_t ballNumber = 0;  // the ball in play, 1 to 3; 4 ends the game

    bool operator==(const StateRecord&) const = default;
};

// The state record's fields by name, in its order: what the trace tool writes and sets.
struct StateField {
    std::string_view name;
    int16_t StateRecord::*member;
};

inline constexpr std::array<StateField, 7> kStateFields{{
    {"ballStepY", &StateRecord::ballStepY},
    {"ballStepX", &StateRecord::ballStepX},
    {"paddleStep", &StateRecord::paddleStep},
    {"paddleStartTop", &StateRecord::paddleStartTop},
    {"ballStartTop", &StateRecord::ballStartTop},
    {"ballStartLeft", &StateRecord::ballStartLeft},
    {"ballNumber", &StateRecord::ballNumber},
}};

namespace detail {

// Every field has one row: seven rows, of seven different fields, fill the record.
constexpr bool stateFieldsCoverTheRecord() {
    for (std::size_t i = 0; i < kStateFields.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kStateFields[i].name == kStateFields[j].name ||
                kStateFields[i].member == kStateFields[j].member) {
                return false;
            }
        }
    }
    return sizeof(StateRecord) == kStateFields.size() * sizeof(int16_t);
}

}  // namespace detail

static_assert(detail::stateFieldsCoverTheRecord(),
              "a field of the state record has no row, or two");

// Copies of the ball's and the paddles' geometry, taken in each tick before the paddle hits.
struct Snapshot {
    float ballTop;
    float ballLeft;
    int16_t ballHeight;
    float ballWidth;
    float player1Top;
    float player1Left;
    float player1Width;
    int16_t player1Height;
    float player2Top;
    float player2Left;
    float player2Width;
    int16_t player2Height;
};

class Form1 final : public playfield::Form {
public:
    explicit Form1(playfield::Runtime& runtime) : runtime_(runtime) {}

    void Form_Load() override;
    void cmdNewGame_Click() override;
    void cmdExit_Click() override;
    void Form_KeyDown(int16_t KeyCode, int16_t Shift) override;
    void Form_KeyUp(int16_t KeyCode, int16_t Shift) override;
    void Timer1_Timer() override;

    StateRecord state;

private:
    int16_t randomVerticalStep();
    void centreOnScreen();

    // The phases of the tick, in the order they run.
    void moveBall();
    void bounceOffWalls();
    void movePlayerPaddle();
    void clampToWalls(playfield::Shape& paddle);
    void moveComputerPaddle();
    void takeSnapshot();
    void hitPlayerPaddle();
    void hitComputerPaddle();
    void serveAfterLostBall();
    void showBallNumberOrEndGame();

    bool ballMeetsPaddleVertically(float paddleTop, int16_t paddleHeight) const;
    void bounceOffPaddle(float paddleTop, int16_t paddleHeight);
    void serve(int16_t stepX);

    playfield::Runtime& runtime_;
    Snapshot snapshot_{};
};

}  // namespace game
