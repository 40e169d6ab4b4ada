// SPDX-License-Identifier: MIT
// The browser runtime: the game's window as a web page. It delivers clicks, keys and ticks
// to the form's handlers by the rules every runtime follows (playfield/dispatcher.h), with
// the desktop's key table, tick schedule, speech and audio cues (playfield/); after each
// handler the page is brought in line with the objects. A page cannot close itself: the end of the
// program stops the game and leaves the page saying so. The page's window has no frame, so the
// window's outer size is its client area.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "playfield/cues/audio_cues.h"
#include "playfield/dispatcher.h"
#include "playfield/form.h"
#include "playfield/held_keys.h"
#include "playfield/label_speech.h"
#include "playfield/runtime.h"
#include "playfield/tick_schedule.h"
#include "playfield/web/page.h"

namespace playfield::web {

class WebRuntime final : public Runtime {
public:
    explicit WebRuntime(Page& page) : page_(page) {}

    // The form whose handlers the events go to. Call once, before start().
    void attach(Form& form);
    // Runs Form_Load and shows the field. Returns false when the game ended there.
    bool start();

    // ---- Events from the page. Keys are named as playfield/key_codes.h has them.
    void clickPlay();
    void clickExit();
    void keyDown(std::string_view key, bool keypad, int16_t shift);
    void keyUp(std::string_view key, bool keypad, int16_t shift);
    // A key pressed on a focused button, which the game does not get: C turns the audio cues
    // on or off between games. Returns whether it did.
    bool keyOnButton(std::string_view key, bool keypad, int16_t shift);
    // The page lost the keyboard, or went out of sight: each key still held comes up, once.
    void releaseHeldKeys();
    // The timer's wait has run out: one tick, then the wait for the next deadline.
    void timerExpired();

    // The audio-cue mode, off until asked for.
    void setAudioCues(bool on) { audioCues_ = cues::AudioCues(on); }
    bool audioCues() const { return audioCues_.on(); }
    bool hasEnded() const { return dispatcher_.ended() || dispatcher_.error().has_value(); }
    uint64_t ticks() const { return dispatcher_.ticks(); }
    // What a screen reader was last told.
    const LabelSpeech& speech() const { return speech_; }

    // ---- The services the game calls
    float screenWidth() const override;
    float screenHeight() const override;
    float windowWidth() const override;
    float windowHeight() const override;
    void moveWindow(float left, int32_t top) override;
    void beep() override;
    float random() override;
    void end() override;

private:
    void afterEvent(Dispatcher::Delivery delivery);
    void renderCues();
    void syncWithObjects();
    void followTimer();

    Page& page_;
    Form* form_ = nullptr;
    Dispatcher dispatcher_;
    TickSchedule schedule_;
    int32_t runningInterval_ = 0;  // the Interval the timer runs with; 0 stopped
    LabelSpeech speech_;
    cues::AudioCues audioCues_;
    HeldKeys heldKeys_;
    bool shown_ = false;      // the field is on the page: from the end of start-up
    bool playShown_ = false;  // as the page last showed it
};

}  // namespace playfield::web
