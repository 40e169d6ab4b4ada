// SPDX-License-Identifier: MIT
// Qt's messages on their way to the terminal. A step that may fail (opening the platform)
// holds Qt's messages back, then lets them through or says in one line of its own what went
// wrong. A fatal message before the event loop runs is a failure to start: one line and
// status 1, not an abort.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace playfield::qt {

struct QtMessage {
    QtMsgType type;
    std::string category;  // empty for none
    QString text;
};

// Writes one line for a fatal message that came before the event loop ran, given the
// messages held meanwhile, and ends the program with status 1.
using StartFailure =
    std::function<void(const std::vector<QtMessage>& held, const QtMessage& fatal)>;

// Installs the game's message handler, before the QApplication is built. Messages that are
// not held go on to the handler that was there before.
void installMessageHandler(StartFailure onStartFailure);

// While it lives, Qt's messages from any thread are kept instead of written; one at a time.
class HeldMessages {
public:
    HeldMessages();
    // Writes those still held.
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // Those held so far, which are then not written.
    std::vector<QtMessage> take();
};

}  // namespace playfield::qt
