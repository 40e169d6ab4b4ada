// SPDX-License-Identifier: MIT
#include "game/form1.h"

#include <string>

#include "game/numeric.h"

namespace game {

namespace {

float single(int16_t value) {
    return static_cast<float>(value);
}

}  // namespace

// ---- Start-up, buttons and keys ------------------------------------------------------

void Form1::Form_Load() {
    centreOnScreen();
    Label2.Visible = false;
    state.ballStepX = -kServeStepX;
    state.ballStepY = randomVerticalStep();
    state.paddleStartTop = roundToInt16(static_cast<double>(shpPlayer1.Top));
    state.ballStartLeft = roundToInt16(static_cast<double>(shpBall.Left));
    state.ballStartTop = roundToInt16(static_cast<double>(shpBall.Top));
    state.ballNumber = 1;
    Timer1.Interval = 0;
    shpBall.Visible = false;
    cmdExit.Visible = true;
    cmdNewGame.Visible = true;
}

// Sizes are in twips, the window's being its outer size. The difference of two singles
// is exact in double precision; it is rounded first and then halved toward zero.
void Form1::centreOnScreen() {
    const float screenWidth = runtime_.screenWidth();
    const float windowWidth = runtime_.windowWidth();
    const float screenHeight = runtime_.screenHeight();
    const float windowHeight = runtime_.windowHeight();
    const int32_t top = halveInt32(
        roundToInt32(static_cast<double>(screenHeight) - static_cast<double>(windowHeight)));
    const int32_t left = halveInt32(
        roundToInt32(static_cast<double>(screenWidth) - static_cast<double>(windowWidth)));
    runtime_.moveWindow(static_cast<float>(left), top);
}

// r * 50 + 1 is exact in double precision, so the floor sees the true value: r = 0.02,
// held as a single slightly below 0.02, gives 1.
int16_t Form1::randomVerticalStep() {
    const float r = runtime_.random();
    return floorToInt16(static_cast<double>(r) * kServeRangeY + 1.0);
}

void Form1::cmdNewGame_Click() {
    cmdNewGame.Visible = false;
    cmdExit.Visible = false;
    Timer1.Interval = kPlayInterval;
    shpBall.Visible = true;
    Label2.Visible = false;
    state.ballStepX = -kServeStepX;  // every game starts towards the player
    state.ballStepY = randomVerticalStep();
    state.ballNumber = 1;
}

void Form1::cmdExit_Click() {
    runtime_.end();
}

// Shift plays no part: Up with Shift steers as Up does.
void Form1::Form_KeyDown(int16_t KeyCode, int16_t /*Shift*/) {
    if (KeyCode == playfield::kKeyUp) {
        state.paddleStep = -kPaddleStep;
    } else if (KeyCode == playfield::kKeyDown) {
        state.paddleStep = kPaddleStep;
    }
}

// Any key coming up stops the paddle, whichever key it is.
void Form1::Form_KeyUp(int16_t /*KeyCode*/, int16_t /*Shift*/) {
    state.paddleStep = 0;
}

// ---- The tick ---------------------------------------------------------------------------
//
// Every phase reads each position from its object at the moment it needs it, so each
// sees what the phases before it left. Sums and differences on positions are checked
// singles; the sum on the left of a comparison is compared as the rounded single.

void Form1::Timer1_Timer() {
    moveBall();
    bounceOffWalls();
    movePlayerPaddle();
    clampToWalls(shpPlayer1);
    clampToWalls(shpPlayer2);
    moveComputerPaddle();
    takeSnapshot();
    hitPlayerPaddle();
    hitComputerPaddle();
    serveAfterLostBall();
    showBallNumberOrEndGame();
}

void Form1::moveBall() {
    shpBall.Top = checkedSum(shpBall.Top, single(state.ballStepY));
    shpBall.Left = checkedSum(shpBall.Left, single(state.ballStepX));
}

// The bottom wall first, so a ball that meets both walls is set against the bottom one.
// Touching counts as a bounce. The ball is set against the wall, not reflected.
void Form1::bounceOffWalls() {
    if (checkedSum(shpBall.Top, shpBall.Height) >= shpWallBottom.Top) {
        shpBall.Top = checkedDifference(shpWallBottom.Top, shpBall.Height);
        state.ballStepY = negateInt16(state.ballStepY);
        runtime_.beep();
    } else if (checkedSum(shpWallTop.Top, shpWallTop.Height) >= shpBall.Top) {
        shpBall.Top = checkedSum(shpWallTop.Top, shpWallTop.Height);
        state.ballStepY = negateInt16(state.ballStepY);
        runtime_.beep();
    }
}

void Form1::movePlayerPaddle() {
    if (state.paddleStep != 0) {
        shpPlayer1.Top = checkedSum(shpPlayer1.Top, single(state.paddleStep));
    }
}

// Unlike the ball's bounce, the top wall is tested first. Touching counts, so a paddle
// lying against a wall is written again with the value it has.
void Form1::clampToWalls(playfield::Shape& paddle) {
    if (checkedSum(shpWallTop.Top, shpWallTop.Height) >= paddle.Top) {
        paddle.Top = checkedSum(shpWallTop.Top, shpWallTop.Height);
    } else if (checkedSum(paddle.Top, paddle.Height) >= shpWallBottom.Top) {
        paddle.Top = checkedDifference(shpWallBottom.Top, paddle.Height);
    }
}

// The computer follows the ball's upper edge alone. Its move is not clamped until the
// next tick, so it may end a tick partly over the top wall.
void Form1::moveComputerPaddle() {
    if (shpBall.Top < shpPlayer2.Top) {
        shpPlayer2.Top = checkedDifference(shpPlayer2.Top, kComputerPaddleStep);
    } else if (checkedSum(shpPlayer2.Top, shpPlayer2.Height) < shpBall.Top) {
        shpPlayer2.Top = checkedSum(shpPlayer2.Top, kComputerPaddleStep);
    }
}

// The geometry both paddle hits test, as it stands after the moves; the heights rounded to
// whole units as the hit tests take them. Only the ball's Left is taken again, by the
// computer's hit, after the player's may have moved it.
void Form1::takeSnapshot() {
    snapshot_ = Snapshot{
        shpBall.Top,
        shpBall.Left,
        roundToInt16(static_cast<double>(shpBall.Height)),
        shpBall.Width,
        shpPlayer1.Top,
        shpPlayer1.Left,
        shpPlayer1.Width,
        roundToInt16(static_cast<double>(shpPlayer1.Height)),
        shpPlayer2.Top,
        shpPlayer2.Left,
        shpPlayer2.Width,
        roundToInt16(static_cast<double>(shpPlayer2.Height)),
    };
}

// The two horizontal tests differ on purpose: the player's paddle catches a ball whose left
// edge lies from one paddle width left of the paddle up to the paddle's right edge (the
// ball's width plays no part), the computer's paddle a ball that overlaps it. Equality
// counts as a hit in every comparison. Both sides of a test are worked out before it is
// decided, as the whole condition is evaluated.
void Form1::hitPlayerPaddle() {
    const Snapshot& s = snapshot_;
    const float reachLeft = checkedDifference(s.player1Left, s.player1Width);
    const float reachRight = checkedSum(s.player1Left, s.player1Width);
    if (!(s.ballLeft >= reachLeft && s.ballLeft <= reachRight)) {
        return;
    }
    if (!ballMeetsPaddleVertically(s.player1Top, s.player1Height)) {
        return;
    }
    bounceOffPaddle(s.player1Top, s.player1Height);
    shpBall.Left = checkedSum(s.player1Left, s.player1Width);
    state.ballStepX = negateInt16(state.ballStepX);
}

// After a hit on the player's paddle the ball's Left is the one that hit wrote, so with
// the laid-out field the computer's paddle cannot be hit in the same tick.
void Form1::hitComputerPaddle() {
    snapshot_.ballLeft = shpBall.Left;
    const Snapshot& s = snapshot_;
    const float ballRight = checkedSum(s.ballLeft, s.ballWidth);
    const float paddleRight = checkedSum(s.player2Left, s.player2Width);
    if (!(ballRight >= s.player2Left && s.ballLeft <= paddleRight)) {
        return;
    }
    if (!ballMeetsPaddleVertically(s.player2Top, s.player2Height)) {
        return;
    }
    bounceOffPaddle(s.player2Top, s.player2Height);
    shpBall.Left = checkedDifference(s.player2Left, s.ballWidth);
    state.ballStepX = negateInt16(state.ballStepX);
}

// Vertical overlap of the ball and a paddle in the snapshot, touching included.
bool Form1::ballMeetsPaddleVertically(float paddleTop, int16_t paddleHeight) const {
    const float ballBottom = checkedSum(snapshot_.ballTop, single(snapshot_.ballHeight));
    const float paddleBottom = checkedSum(paddleTop, single(paddleHeight));
    return ballBottom >= paddleTop && snapshot_.ballTop <= paddleBottom;
}

// Bends the vertical step by where the ball met the paddle: the offset between the two
// centres (singles; half a 16-bit height is exact) times 0.55 in double precision, half
// of it taken from the step. A ball above the paddle's centre leaves more upwards.
void Form1::bounceOffPaddle(float paddleTop, int16_t paddleHeight) {
    const float paddleCentre = checkedSum(paddleTop, single(paddleHeight) / 2.0f);
    const float ballCentre = checkedSum(snapshot_.ballTop, single(snapshot_.ballHeight) / 2.0f);
    const float offset = checkedDifference(paddleCentre, ballCentre);
    const double deflection = static_cast<double>(offset) * kDeflectionFactor;
    state.ballStepY = roundToInt16(static_cast<double>(state.ballStepY) - deflection / 2.0);
    runtime_.beep();
}

// Lost at the left when the whole ball lies left of the field. Lost at the right when its
// Left passes the window's outer width: a position in scale units compared, as it comes,
// with a width in twips that includes the frame. The threshold is that width, not the
// field's 10215 units, so a ball may travel a little way out of sight before it is lost.
void Form1::serveAfterLostBall() {
    if (checkedSum(shpBall.Width, shpBall.Left) < 0) {
        serve(-kServeStepX);
        return;
    }
    const float windowWidth = runtime_.windowWidth();
    if (shpBall.Left > windowWidth) {
        serve(kServeStepX);
    }
}

// The ball goes back towards the side that lost it, from the start places.
void Form1::serve(int16_t stepX) {
    shpBall.Left = single(state.ballStartLeft);
    shpBall.Top = single(state.ballStartTop);
    shpPlayer1.Top = single(state.paddleStartTop);
    shpPlayer2.Top = single(state.paddleStartTop);
    state.ballStepX = stepX;
    state.ballStepY = randomVerticalStep();
    state.ballNumber = addInt16(state.ballNumber, 1);
}

// Label1 is written on every tick of play, even when its text is unchanged. After the
// third lost ball it keeps that ball's text.
void Form1::showBallNumberOrEndGame() {
    if (state.ballNumber <= kBallsPerGame) {
        Label1.Caption = std::string("Ball ") + numberToText(state.ballNumber);
        return;
    }
    Timer1.Interval = 0;
    shpBall.Visible = false;
    Label2.Visible = true;
    cmdExit.Visible = true;
    cmdNewGame.Visible = true;
}

}  // namespace game
