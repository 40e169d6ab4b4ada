// SPDX-License-Identifier: MIT
// What the web runtime asks of the page it runs in: the browser's side of the runtime, which
// the page's script provides (web/page_main.cpp binds it). It renders what the runtime has
// decided and reports the browser's clock and randomness; it decides nothing of the game.
#pragma once

#include <cstdint>
#include <string_view>

#include "playfield/cues/cue_model.h"

namespace playfield::web {

class Page {
public:
    virtual ~Page() = default;

    // The screen's size in CSS pixels.
    virtual double screenWidthPixels() const = 0;
    virtual double screenHeightPixels() const = 0;
    // Milliseconds on a steady clock.
    virtual double nowMs() const = 0;
    // 32 random bits from the browser's generator.
    virtual uint32_t randomBits() = 0;

    // The objects changed: the field is drawn from them at the next frame.
    virtual void drawField() = 0;
    // The buttons follow their objects: shown or not, captioned. `focusPlay`: the buttons
    // came back, and Play takes the keyboard; otherwise the field takes it when no shown
    // button holds it.
    virtual void showButtons(bool exitShown, bool playShown, bool focusPlay) = 0;
    // Says `text` to a screen reader (a live region), and shows the labels' spoken texts to
    // one that reads the page.
    virtual void announce(std::string_view text) = 0;
    // The timer: wait `delayMs`, then report the expiry to WebRuntime::timerExpired; or no
    // wait at all.
    virtual void armTimer(int delayMs) = 0;
    virtual void stopTimer() = 0;
    virtual void beep() = 0;
    // The audio cues (playfield/cues/), in their mode: a cue's sound, panned where it
    // happened; the guide tone as it sounds now, after every handler.
    virtual void playCue(const cues::CueEvent& event) = 0;
    virtual void setGuide(const cues::Guide& guide) = 0;
    // The game has ended (Exit): the page says so, and offers to play again.
    virtual void ended() = 0;
    // A run-time error ended the game: the page shows its text.
    virtual void failed(std::string_view text) = 0;
};

}  // namespace playfield::web
