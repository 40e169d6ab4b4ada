// SPDX-License-Identifier: MIT
// The desktop runtime: the game's window on Qt. It delivers clicks, keys and ticks to the
// form's handlers by the rules every runtime follows (playfield/dispatcher.h); after each
// handler it brings the window in line with the objects. A run-time error raised by a
// handler is reported and ends the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QMargins>
#include <QObject>
#include <QSize>

#include "playfield/cues/audio_cues.h"
#include "playfield/dispatcher.h"
#include "playfield/form.h"
#include "playfield/qt/sound/beeper.h"
#include "playfield/runtime.h"

namespace playfield::qt {

class FieldWindow;
class FrameExtentsRequest;
class TickTimer;

class QtRuntime final : public QObject, public Runtime {
    Q_OBJECT

public:
    // Shows the error's text to the user; the default shows a message box.
    using ErrorReporter = std::function<void(const std::string& text)>;

    // Needs a QApplication.
    QtRuntime();
    ~QtRuntime() override;

    // Builds the window for `form`, whose handlers the events go to. Call once.
    void attach(Form& form);
    // Runs Form_Load, then shows the window. Returns false when the program ended there.
    bool start();

    void setErrorReporter(ErrorReporter reporter) { reporter_ = std::move(reporter); }
    // The audio-cue mode (playfield/cues/audio_cues.h), off unless asked for before start();
    // C between games turns it on or off.
    void setAudioCues(bool on);
    bool audioCues() const { return audioCues_.on(); }

    FieldWindow& window() { return *window_; }
    uint64_t ticks() const { return dispatcher_.ticks(); }
    bool hasEnded() const { return exitStatus_.has_value(); }
    // The program's exit status once it has ended: kExitPlayed for Exit or a closed window,
    // kExitFailed after a run-time error (program.h).
    std::optional<int> exitStatus() const { return exitStatus_; }
    // Where start-up last asked to move the window, in twips, as the game computed it; the
    // desktop may put the window elsewhere to keep it reachable. Empty before any move.
    struct Place {
        float left;
        int32_t top;
    };
    std::optional<Place> requestedPlace() const { return requestedPlace_; }
    // The period the timer is running with, in ms, or 0 while it is stopped.
    double tickPeriodMs() const;
    bool hasAudioOutput() const;
    // The audio output opens just after the window's first frame, and plays only while
    // the timer runs; where it is lost, a beep or a game opens it again (beeper.h).
    Beeper::State audioState() const { return beeper_->state(); }

    // ---- The services the game calls
    float screenWidth() const override;
    float screenHeight() const override;
    float windowWidth() const override;
    float windowHeight() const override;
    void moveWindow(float left, int32_t top) override;
    void beep() override;
    float random() override;
    void end() override;

signals:
    // The program has ended with `status`; connect it to QCoreApplication::exit.
    void finished(int status);
    // A tick has been handled and the window is in line with the objects again; not after
    // a tick that ended the program. For programs that measure the runtime: the game does not
    // use it.
    void ticked();
    // The game has asked for a beep, which is on its way to the sound or the bell. For
    // programs that measure the time from a bounce to its sound.
    void beeped();

private:
    // After an event: the window follows the objects as the handler left them, or the
    // program fails with the handler's run-time error.
    void afterEvent(Dispatcher::Delivery delivery);
    // C on a focused button, between games, turns the audio cues on or off.
    void keyOnButton(int16_t keyCode, int16_t shift);
    void tick();
    void openAudio();
    void fail(const std::string& text);
    void finish(int status);
    QSize outerSize() const;
    // The frame the window manager announced, before the window is first shown; else empty.
    std::optional<QMargins> frameBeforeShow() const;

    Form* form_ = nullptr;
    Dispatcher dispatcher_;
    std::unique_ptr<FieldWindow> window_;
    std::unique_ptr<TickTimer> timer_;
    std::unique_ptr<Beeper> beeper_;
    cues::AudioCues audioCues_;
    ErrorReporter reporter_;
    std::optional<int> exitStatus_;
    std::optional<Place> requestedPlace_;
    // The window manager's frame, asked for when the window is made; gone once the window is
    // shown, when the window's own frame geometry is the truth.
    std::unique_ptr<FrameExtentsRequest> frameRequest_;
};

}  // namespace playfield::qt
