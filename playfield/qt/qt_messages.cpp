// SPDX-License-Identifier: MIT
#include "playfield/qt/qt_messages.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include <QThread>

namespace playfield::qt {

namespace {

// One store for the whole process. Messages can come from any thread, so every other field is read
// and written with `lock` held.
struct Messages {
    std::mutex lock;
    bool installed = false;
    QtMessageHandler previous = nullptr;
    StartFailure onStartFailure;
    bool holding = false;
    std::vector<QtMessage> held;
};

Messages& messages() {
    static Messages instance;
    return instance;
}

// Call it without the lock, since the previous handler may itself log and come back into handle().
// A QtMessage keeps no file, line or function, so the rebuilt context leaves them empty.
void write(QtMessageHandler previous, const QtMessage& message) {
    if (previous == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(message.text));
        return;
    }
    const QMessageLogContext context(nullptr, 0, nullptr,
                                     message.category.empty() ? nullptr : message.category.c_str());
    previous(message.type, context, message.text);
}

// The main thread runs no event loop yet.
bool startingUp() {
    const QThread* current = QThread::currentThread();
    return current != nullptr && current->loopLevel() == 0;
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Messages& m = messages();
    // Copied because the context's strings need not outlive this call, while a held message does.
    // A null category becomes the empty string.
    QtMessage message{type, context.category != nullptr ? context.category : "", text};
    std::unique_lock guard(m.lock);
    if (type == QtFatalMsg && m.onStartFailure != nullptr && startingUp()) {
        const std::vector<QtMessage> held = m.held;
        const StartFailure fail = m.onStartFailure;
        // Released first, as a Qt message from the callback would re-enter here and block on the
        // same mutex. The callback must end the program: the code below expects the lock to be
        // held.
        guard.unlock();
        fail(held, message);  // does not return
    }
    // A fatal message is never held: Qt aborts once the handler returns, and it would be lost.
    if (m.holding && type != QtFatalMsg) {
        m.held.push_back(std::move(message));
        return;
    }
    const QtMessageHandler previous = m.previous;
    guard.unlock();
    write(previous, message);
}

// The caller holds the lock, so a message from another thread waits until `previous` is set.
// Installing twice would make handle() its own previous handler and recurse without end.
void installLocked(Messages& m) {
    if (!m.installed) {
        m.installed = true;
        m.previous = qInstallMessageHandler(handle);
    }
}

}  // namespace

void installMessageHandler(StartFailure onStartFailure) {
    Messages& m = messages();
    std::lock_guard guard(m.lock);
    m.onStartFailure = std::move(onStartFailure);
    installLocked(m);
}

HeldMessages::HeldMessages() {
    Messages& m = messages();
    std::lock_guard guard(m.lock);
    installLocked(m);
    // The flag and the list are shared, so a second holder would clear the first one's messages,
    // and whichever ended first would stop the holding for both.
    m.holding = true;
    m.held.clear();
}

HeldMessages::~HeldMessages() {
    Messages& m = messages();
    std::unique_lock guard(m.lock);
    m.holding = false;
    // Emptied under the same lock that ends the holding, so each message is either in `rest` or
    // goes straight through.
    const std::vector<QtMessage> rest = std::exchange(m.held, {});
    const QtMessageHandler previous = m.previous;
    guard.unlock();
    for (const QtMessage& message : rest) {
        write(previous, message);
    }
}

// A member, though it reads only the one store: only a holder may take from it.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
std::vector<QtMessage> HeldMessages::take() {
    // Holding goes on: after three messages, a take and one more, the destructor writes just the
    // last.
    Messages& m = messages();
    std::lock_guard guard(m.lock);
    return std::exchange(m.held, {});
}

}  // namespace playfield::qt
