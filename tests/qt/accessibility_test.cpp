// SPDX-License-Identifier: MIT
// What a screen reader finds of the game's window, through Qt's accessibility interfaces on
// the offscreen platform: the field's children in each phase of a game, and the events sent,
// in order, over one game played by the test. Accessibility is switched on as a screen
// reader's bridge switches it on; an update handler takes the bridge's place.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include "game/form1.h"
#include "playfield/qt/field_window.h"
#include "playfield/qt/qt_runtime.h"
#include "qt_test_support.h"

namespace {

using playfield::qt::QtRuntime;
using qt_test::waitUntil;

// A child of the field as a screen reader finds it.
struct Part {
    QAccessible::Role role;
    std::string name;
    bool showing;
    bool focused;

    bool operator==(const Part&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Part& p) {
    return os << "{role 0x" << std::hex << p.role << std::dec << ", \"" << p.name << "\""
              << (p.showing ? ", showing" : "") << (p.focused ? ", focused" : "") << "}";
}

// An event as the bridge gets it: what happened, and to what, read when it was sent.
struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    std::string name;

    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << "{event 0x" << std::hex << h.type << ", role 0x" << h.role << std::dec << ", \""
              << h.name << "\"}";
}

std::vector<Heard> heard;

void hear(QAccessibleEvent* event) {
    const QAccessibleInterface* iface = event->accessibleInterface();
    if (iface != nullptr && iface->isValid()) {
        heard.push_back(
            {event->type(), iface->role(), iface->text(QAccessible::Name).toStdString()});
    }
}

void setAccessibilityActive(bool active) {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(active);
}

class AccessibilityTest : public ::testing::Test {
protected:
    // A screen reader listens from before the program starts.
    void SetUp() override {
        heard.clear();
        QAccessible::installUpdateHandler(hear);
        setAccessibilityActive(true);
        ASSERT_TRUE(QAccessible::isActive());
        runtime.setErrorReporter([](const std::string& text) { ADD_FAILURE() << text; });
        runtime.attach(form);
        ASSERT_TRUE(runtime.start());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&runtime.window()));
    }
    void TearDown() override {
        setAccessibilityActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    QAccessibleInterface* field() {
        return QAccessible::queryAccessibleInterface(&runtime.window());
    }

    std::vector<Part> parts() {
        std::vector<Part> found;
        QAccessibleInterface* window = field();
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            EXPECT_EQ(window->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), window);
            const QAccessible::State state = child->state();
            found.push_back({child->role(), child->text(QAccessible::Name).toStdString(),
                             !state.invisible, state.focused != 0});
        }
        return found;
    }

    // The ball is lost at the next tick; returns once the tick that lost it is handled.
    void loseTheBall() {
        const int16_t ball = form.state.ballNumber;
        form.shpBall.Left = -1000;
        ASSERT_TRUE(waitUntil([&] { return form.state.ballNumber == ball + 1; }));
    }

    QtRuntime runtime;
    game::Form1 form{runtime};
};

constexpr auto kText = QAccessible::StaticText;
constexpr auto kButton = QAccessible::Button;
constexpr auto kNote = QAccessible::Notification;

TEST_F(AccessibilityTest, TheFieldReadsAndAnnouncesWhatItShowsOverAGame) {
    QAccessibleInterface* window = field();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Zovi");
    // The laid-out "Game Over!", hidden by start-up before the window is shown, is never heard.
    for (const Heard& h : heard) {
        EXPECT_NE(h.role, kText) << h;
        EXPECT_NE(h.role, kNote) << h;
    }
    QAccessibleInterface* label1 = window->child(0);
    EXPECT_TRUE(runtime.window().frameGeometry().contains(label1->rect()));
    EXPECT_TRUE(window->child(3)->text(QAccessible::Description).contains("three balls"));
    EXPECT_TRUE(window->child(3)->text(QAccessible::Description).contains("Up and Down"));
    EXPECT_EQ(window->child(2)->text(QAccessible::Description), "Ends the program.");
    heard.clear();

    struct Phase {
        const char* what;
        std::function<void()> reach;
        std::vector<Part> parts;  // Label1, Label2, Exit, Play, the notification
    };
    const auto click = [&] { runtime.window().playButton().click(); };
    const auto firstTick = [&] { ASSERT_TRUE(waitUntil([&] { return runtime.ticks() > 0; })); };
    const auto lose = [&] { loseTheBall(); };
    const auto gameOver = [&] {
        loseTheBall();
        ASSERT_EQ(form.Timer1.Interval, 0);
    };
    const auto nextFirstTick = [&] {
        const uint64_t ticks = runtime.ticks();
        ASSERT_TRUE(waitUntil([&] { return runtime.ticks() > ticks; }));
    };
    const Phase phases[] = {
        {"start-up: no text yet, Play has the keyboard",
         [] {},
         {{kText, "", false, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", true, false},
          {kButton, "Play", true, true},
          {kNote, "", false, false}}},
        {"Play: the buttons go, no label written yet",
         click,
         {{kText, "", false, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", false, false},
          {kButton, "Play", false, false},
          {kNote, "", false, false}}},
        {"first tick: ball 1, the blanks spoken as one",
         firstTick,
         {{kText, "Ball 1", true, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", false, false},
          {kButton, "Play", false, false},
          {kNote, "Ball 1", true, false}}},
        {"first lost ball: ball 2",
         lose,
         {{kText, "Ball 2", true, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", false, false},
          {kButton, "Play", false, false},
          {kNote, "Ball 2", true, false}}},
        {"second lost ball: ball 3",
         lose,
         {{kText, "Ball 3", true, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", false, false},
          {kButton, "Play", false, false},
          {kNote, "Ball 3", true, false}}},
        {"third lost ball: game over, Play has the keyboard again",
         gameOver,
         {{kText, "Ball 3", true, false},
          {kText, "Game Over!", true, false},
          {kButton, "Exit", true, false},
          {kButton, "Play", true, true},
          {kNote, "Game Over!", true, false}}},
        {"Play again: \"Game Over!\" goes, the old ball number stays",
         click,
         {{kText, "Ball 3", true, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", false, false},
          {kButton, "Play", false, false},
          {kNote, "Game Over!", true, false}}},
        {"its first tick: ball 1",
         nextFirstTick,
         {{kText, "Ball 1", true, false},
          {kText, "Game Over!", false, false},
          {kButton, "Exit", false, false},
          {kButton, "Play", false, false},
          {kNote, "Ball 1", true, false}}},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.what);
        phase.reach();
        EXPECT_EQ(parts(), phase.parts);
    }

    // What a screen reader was told, in order: of the labels and the notification, the
    // buttons coming back, and where the keyboard went. A label's new name comes before it
    // shows; the notification is hidden, renamed and shown again for each announcement; the
    // end is announced before the buttons come back.
    std::vector<Heard> told;
    for (const Heard& h : heard) {
        const bool buttonBack = h.role == kButton && h.type == QAccessible::ObjectShow;
        if (h.role == kText || h.role == kNote || buttonBack || h.type == QAccessible::Focus) {
            told.push_back(h);
        }
    }
    constexpr auto kRenamed = QAccessible::NameChanged;
    constexpr auto kShown = QAccessible::ObjectShow;
    constexpr auto kHidden = QAccessible::ObjectHide;
    const std::vector<Heard> expected = {
        // Play: the keyboard goes to the window.
        {QAccessible::Focus, QAccessible::Window, "Zovi"},
        // Ball 1
        {kRenamed, kText, "Ball 1"},
        {kShown, kText, "Ball 1"},
        {kRenamed, kNote, "Ball 1"},
        {kShown, kNote, "Ball 1"},
        // Ball 2
        {kRenamed, kText, "Ball 2"},
        {kHidden, kNote, "Ball 1"},
        {kRenamed, kNote, "Ball 2"},
        {kShown, kNote, "Ball 2"},
        // Ball 3
        {kRenamed, kText, "Ball 3"},
        {kHidden, kNote, "Ball 2"},
        {kRenamed, kNote, "Ball 3"},
        {kShown, kNote, "Ball 3"},
        // Game over: announced, then the buttons, and Play takes the keyboard.
        {kShown, kText, "Game Over!"},
        {kHidden, kNote, "Ball 3"},
        {kRenamed, kNote, "Game Over!"},
        {kShown, kNote, "Game Over!"},
        {kShown, kButton, "Exit"},
        {kShown, kButton, "Play"},
        {QAccessible::Focus, kButton, "Play"},
        // Play again
        {kHidden, kText, "Game Over!"},
        {QAccessible::Focus, QAccessible::Window, "Zovi"},
        // Ball 1 of the next game: the label was showing already.
        {kRenamed, kText, "Ball 1"},
        {kHidden, kNote, "Game Over!"},
        {kRenamed, kNote, "Ball 1"},
        {kShown, kNote, "Ball 1"},
    };
    EXPECT_EQ(told, expected);
}

// C between games turns the audio cues on and off, said to the screen reader, and reaches no
// handler of the game; in their mode each lost ball is told with who lost it, ahead of the
// ball's number. During a game C is a key like any other.
TEST_F(AccessibilityTest, CTurnsTheAudioCuesOnAndOffAndTheLostBallsAreTold) {
    const auto pressC = [] {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_C);
    };
    const auto announced = [&] { return runtime.window().speech().announcement().toStdString(); };
    // Up held, the paddle leaves the ball by; returns once the tick that lost it is handled.
    const auto loseItUnsteered = [&] {
        const int16_t ball = form.state.ballNumber;
        QTest::keyPress(&runtime.window(), Qt::Key_Up);
        ASSERT_TRUE(waitUntil([&] { return form.state.ballNumber != ball; }, 10000));
        QTest::keyRelease(&runtime.window(), Qt::Key_Up);
    };
    ASSERT_FALSE(runtime.audioCues());
    EXPECT_TRUE(
        field()->child(3)->text(QAccessible::Description).contains("C turns the audio cues"))
        << "Play does not say how to play by ear";
    form.state.paddleStep = 150;  // what a handler of the game would change
    pressC();
    EXPECT_TRUE(runtime.audioCues());
    EXPECT_EQ(announced(), "Audio cues on");
    EXPECT_EQ(form.state.paddleStep, 150);
    EXPECT_EQ(form.Timer1.Interval, 0);
    EXPECT_EQ(QApplication::focusWidget(), &runtime.window().playButton());

    runtime.window().playButton().click();
    loseItUnsteered();
    EXPECT_EQ(announced(), "You lost the ball, Ball 2");
    pressC();  // the game's: it turns nothing off
    EXPECT_TRUE(runtime.audioCues());
    form.state.ballNumber = 3;
    loseItUnsteered();
    ASSERT_EQ(form.Timer1.Interval, 0);
    EXPECT_EQ(announced(), "You lost the ball, Game Over!");
    pressC();
    EXPECT_FALSE(runtime.audioCues());
    EXPECT_EQ(announced(), "Audio cues off");
}

}  // namespace
