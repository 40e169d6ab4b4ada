// SPDX-License-Identifier: MIT
// The game's real window for a test: a form on the desktop runtime, started, with every
// error the runtime reports kept. A test's fixture waits for the window as its platform
// shows it.
#pragma once

#include <string>
#include <vector>

#include <QWindow>

#include <gtest/gtest.h>

#include "game/form1.h"
#include "playfield/qt/field_window.h"
#include "playfield/qt/qt_runtime.h"

namespace qt_test {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.setErrorReporter([this](const std::string& text) { reported.push_back(text); });
        runtime.attach(form);
        ASSERT_TRUE(runtime.start());
    }

    playfield::qt::FieldWindow& window() { return runtime.window(); }
    QWindow* handle() { return window().windowHandle(); }
    bool playing() const { return form.Timer1.Interval != 0 && runtime.tickPeriodMs() > 0; }

    playfield::qt::QtRuntime runtime;
    game::Form1 form{runtime};
    std::vector<std::string> reported;
};

}  // namespace qt_test
