// SPDX-License-Identifier: MIT
#include "playfield/cues/cue_model.h"

#include <algorithm>
#include <cmath>

#include "playfield/layout.h"

namespace playfield::cues {

namespace {

// A serve puts the ball back at its start place, half a field from where it was lost; a tick
// moves it by one step of 150 units or onto a paddle's face. A larger jump is a serve.
constexpr float kServeJump = kWindow.scaleWidth / 4;
// What meets the bottom wall sounds a fourth below what meets the top one: up sounds higher.
constexpr float kBottomWallPitchRatio = 0.75f;

float centreX(const VisualObject& o) {
    return o.Left + o.Width / 2;
}

float centreY(const VisualObject& o) {
    return o.Top + o.Height / 2;
}

// The game's own tests for lying against a wall, touching included: after a tick the ball
// lies against a wall only if it bounced off it in that tick.
bool againstTopWall(const VisualObject& o, const VisualObject& wallTop) {
    return wallTop.Top + wallTop.Height >= o.Top;
}

bool againstBottomWall(const VisualObject& o, const VisualObject& wallBottom) {
    return o.Top + o.Height >= wallBottom.Top;
}

bool overlapsVertically(const VisualObject& ball, const VisualObject& paddle) {
    return ball.Top + ball.Height >= paddle.Top && ball.Top <= paddle.Top + paddle.Height;
}

void add(Cues& cues, CueEvent event) {
    if (cues.count < cues.events.size()) {
        cues.events[cues.count++] = event;
    }
}

}  // namespace

float guideFrequency(float offset, float paddleHeight) {
    const float level = paddleHeight * kGuideLevelFraction;
    const float distance = std::fabs(offset);
    if (distance <= level) {
        return kGuideMiddleHz;
    }
    const float semitones = std::min(
        kGuideOffLevelSemitones + (distance - level) / kGuideUnitsPerSemitone, kGuideMaxSemitones);
    return kGuideMiddleHz * std::exp2((offset > 0 ? semitones : -semitones) / 12);
}

float panOf(float centreX) {
    return std::clamp(2 * centreX / kWindow.scaleWidth - 1, -1.0f, 1.0f);
}

std::string_view announcement(CueKind kind) {
    switch (kind) {
        case CueKind::PlayerLostBall:
            return "You lost the ball";
        case CueKind::ComputerLostBall:
            return "The computer lost the ball";
        default:
            return {};
    }
}

CueModel::State CueModel::stateOf(const Form& form) {
    return {form.shpBall,    form.shpPlayer1,    form.shpPlayer2,
            form.shpWallTop, form.shpWallBottom, form.Timer1.Interval != 0};
}

Cues CueModel::update(const Form& form) {
    const State now = stateOf(form);
    const State before = last_;
    const bool paired = seen_;
    last_ = now;
    seen_ = true;

    Cues cues;
    if (now.running) {
        cues.guide = {true, panOf(centreX(now.ball)),
                      guideFrequency(centreY(now.player) - centreY(now.ball), now.player.Height)};
    }
    // Only a tick of a game moves the ball; keys, and the handlers between games, make no cue.
    const bool ticked = now.ball.Left != before.ball.Left || now.ball.Top != before.ball.Top;
    if (!paired || !before.running || !ticked) {
        return cues;
    }

    const VisualObject& ball = now.ball;
    if (std::fabs(ball.Left - before.ball.Left) > kServeJump) {
        // Served from the start place: back rightwards after a ball lost at the left.
        const bool lostLeft = ball.Left > before.ball.Left;
        add(cues, lostLeft ? CueEvent{CueKind::PlayerLostBall, -1}
                           : CueEvent{CueKind::ComputerLostBall, 1});
        return cues;
    }
    if (againstBottomWall(ball, now.wallBottom)) {
        add(cues, {CueKind::WallBounce, panOf(centreX(ball)), kBottomWallPitchRatio});
    } else if (againstTopWall(ball, now.wallTop)) {
        add(cues, {CueKind::WallBounce, panOf(centreX(ball))});
    }
    // A hit leaves the ball on the paddle's face, where the game wrote it.
    const VisualObject& player = now.player;
    const VisualObject& computer = now.computer;
    if (ball.Left == player.Left + player.Width && overlapsVertically(ball, player)) {
        add(cues, {CueKind::PlayerHit, panOf(centreX(player))});
    } else if (ball.Left == computer.Left - ball.Width && overlapsVertically(ball, computer)) {
        add(cues, {CueKind::ComputerHit, panOf(centreX(computer))});
    }
    const bool stoppedAtTop =
        againstTopWall(player, now.wallTop) && !againstTopWall(before.player, before.wallTop);
    const bool stoppedAtBottom = againstBottomWall(player, now.wallBottom) &&
                                 !againstBottomWall(before.player, before.wallBottom);
    if (stoppedAtTop) {
        add(cues, {CueKind::PaddleStop, panOf(centreX(player))});
    } else if (stoppedAtBottom) {
        add(cues, {CueKind::PaddleStop, panOf(centreX(player)), kBottomWallPitchRatio});
    }
    return cues;
}

}  // namespace playfield::cues
