// SPDX-License-Identifier: MIT
// The delivery rules both runtimes share: which event reaches its handler, one handler at a
// time, nothing after the end or after a run-time error, and the error caught on the way.
// Played on a form that only records which handlers run.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "playfield/dispatcher.h"
#include "playfield/form.h"
#include "playfield/runtime_error.h"
#include "tests/table_rows.h"

namespace {

using playfield::Dispatcher;
using Delivery = Dispatcher::Delivery;
using zovi_test::kRowName;
using zovi_test::PrintTo;

// Records each handler that runs, then does what `during` says (raise an error, deliver
// another event, end the program).
class RecordingForm final : public playfield::Form {
public:
    void Form_Load() override { ran("Form_Load"); }
    void cmdNewGame_Click() override { ran("cmdNewGame_Click"); }
    void cmdExit_Click() override { ran("cmdExit_Click"); }
    void Form_KeyDown(int16_t /*KeyCode*/, int16_t /*Shift*/) override { ran("Form_KeyDown"); }
    void Form_KeyUp(int16_t /*KeyCode*/, int16_t /*Shift*/) override { ran("Form_KeyUp"); }
    void Timer1_Timer() override { ran("Timer1_Timer"); }

    std::vector<std::string> handled;
    std::function<void()> during;

private:
    void ran(const char* handler) {
        handled.emplace_back(handler);
        if (during) {
            during();
        }
    }
};

struct Event {
    const char* name;
    const char* handler;
    std::function<Delivery(Dispatcher&)> send;
};

const Event kEvents[] = {
    {"Load", "Form_Load", [](Dispatcher& d) { return d.load(); }},
    {"ClickPlay", "cmdNewGame_Click", [](Dispatcher& d) { return d.clickPlay(); }},
    {"ClickExit", "cmdExit_Click", [](Dispatcher& d) { return d.clickExit(); }},
    {"KeyDown", "Form_KeyDown", [](Dispatcher& d) { return d.keyDown(38, 0); }},
    {"KeyUp", "Form_KeyUp", [](Dispatcher& d) { return d.keyUp(38, 0); }},
    {"Tick", "Timer1_Timer", [](Dispatcher& d) { return d.tick(); }},
};

// Every event's own condition holds: both buttons shown, the timer running.
class EveryEvent : public ::testing::TestWithParam<Event> {
protected:
    EveryEvent() {
        form.cmdNewGame.Visible = true;
        form.cmdExit.Visible = true;
        form.Timer1.Interval = 1;
        dispatcher.attach(form);
    }

    Delivery send() { return GetParam().send(dispatcher); }

    RecordingForm form;
    Dispatcher dispatcher;
};

TEST_P(EveryEvent, RunsItsHandler) {
    EXPECT_EQ(send(), Delivery::Handled);
    EXPECT_EQ(form.handled, std::vector<std::string>{GetParam().handler});
}

TEST_P(EveryEvent, NothingRunsBeforeAFormIsAttached) {
    Dispatcher unattached;
    EXPECT_EQ(GetParam().send(unattached), Delivery::Dropped);
    EXPECT_EQ(unattached.ticks(), 0u);
}

TEST_P(EveryEvent, NothingRunsAfterTheEnd) {
    form.during = [this] { dispatcher.end(); };  // as Exit does, from inside its handler
    ASSERT_EQ(dispatcher.clickExit(), Delivery::Handled);
    EXPECT_EQ(send(), Delivery::Dropped);
    EXPECT_EQ(form.handled, std::vector<std::string>{"cmdExit_Click"});
    EXPECT_TRUE(dispatcher.ended());
}

// The error is caught, its text kept, and what the handler wrote before it stays.
TEST_P(EveryEvent, ARunTimeErrorIsCaughtAndNothingRunsAfterIt) {
    form.during = [this] {
        form.Label1.Caption = "written before the error";
        throw playfield::RunTimeError("Overflow");
    };
    EXPECT_EQ(send(), Delivery::RaisedError);
    ASSERT_TRUE(dispatcher.error());
    EXPECT_EQ(*dispatcher.error(), "Overflow");
    EXPECT_EQ(form.Label1.Caption, "written before the error");
    EXPECT_FALSE(dispatcher.ended());

    form.during = nullptr;
    for (const Event& next : kEvents) {
        EXPECT_EQ(next.send(dispatcher), Delivery::Dropped) << next.name;
    }
    EXPECT_EQ(form.handled, std::vector<std::string>{GetParam().handler});
}

// An event that comes while a handler runs is not delivered: handlers never nest.
TEST_P(EveryEvent, NoHandlerRunsInsideAnother) {
    std::vector<Delivery> inside;
    bool sent = false;
    form.during = [&] {
        if (std::exchange(sent, true)) {
            return;  // a nested handler that ran sends nothing more
        }
        for (const Event& next : kEvents) {
            inside.push_back(next.send(dispatcher));
        }
    };
    EXPECT_EQ(send(), Delivery::Handled);
    EXPECT_EQ(inside, std::vector<Delivery>(std::size(kEvents), Delivery::Dropped));
    EXPECT_EQ(form.handled, std::vector<std::string>{GetParam().handler});
    form.during = nullptr;
    EXPECT_EQ(send(), Delivery::Handled);  // and the next one runs again
}

INSTANTIATE_TEST_SUITE_P(Rules, EveryEvent, ::testing::ValuesIn(kEvents), kRowName);

// A click reaches only a shown button, a tick only a timer whose Interval is not 0.
struct ConditionCase {
    const char* name;
    bool playShown;
    bool exitShown;
    int32_t interval;
    std::vector<std::string> handled;  // by Play, Exit, then one tick
};

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, DeliverOnlyWhatTheObjectsAllow) {
    const ConditionCase& c = GetParam();
    RecordingForm form;
    form.cmdNewGame.Visible = c.playShown;
    form.cmdExit.Visible = c.exitShown;
    form.Timer1.Interval = c.interval;
    Dispatcher dispatcher;
    dispatcher.attach(form);
    dispatcher.clickPlay();
    dispatcher.clickExit();
    const bool ticked = dispatcher.tick() == Delivery::Handled;
    EXPECT_EQ(form.handled, c.handled);
    EXPECT_EQ(dispatcher.ticks(), ticked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Conditions,
    ::testing::Values(ConditionCase{"HiddenButtonsAndAStoppedTimer", false, false, 0, {}},
                      ConditionCase{"OnlyPlayShown", true, false, 0, {"cmdNewGame_Click"}},
                      ConditionCase{"OnlyExitShown", false, true, 0, {"cmdExit_Click"}},
                      ConditionCase{"TimerAtOneMillisecond", false, false, 1, {"Timer1_Timer"}},
                      ConditionCase{"TimerAtANegativeInterval", false, false, -5, {"Timer1_Timer"}},
                      ConditionCase{"TimerAtTheMostNegativeInterval",
                                    false,
                                    false,
                                    std::numeric_limits<int32_t>::min(),
                                    {"Timer1_Timer"}}),
    kRowName);

// A tick whose handler raised an error still ran, and counts.
TEST(DispatcherTest, AFailingTickCounts) {
    RecordingForm form;
    form.Timer1.Interval = 1;
    form.during = [] { throw playfield::RunTimeError("Overflow"); };
    Dispatcher dispatcher;
    dispatcher.attach(form);
    EXPECT_EQ(dispatcher.tick(), Delivery::RaisedError);
    EXPECT_EQ(dispatcher.tick(), Delivery::Dropped);
    EXPECT_EQ(dispatcher.ticks(), 1u);
}

}  // namespace
