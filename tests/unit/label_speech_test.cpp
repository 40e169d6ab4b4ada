// SPDX-License-Identifier: MIT
// What a screen reader is told of the labels, as every runtime renders it: the text spoken,
// and which changes are announced, in reading order.
#include "playfield/label_speech.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "playfield/form.h"
#include "playfield/layout.h"
#include "tests/table_rows.h"

namespace {

using playfield::LabelSpeech;
using playfield::spokenText;
using zovi_test::kRowName;
using zovi_test::PrintTo;

struct SpokenCase {
    const char* name;
    const char* caption;
    const char* spoken;
};

class SpokenTextTest : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenTextTest, ReadsRunsOfBlanksAsOne) {
    EXPECT_EQ(spokenText(GetParam().caption), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(Captions, SpokenTextTest,
                         ::testing::Values(SpokenCase{"BallNumber", "Ball  2", "Ball 2"},
                                           SpokenCase{"Plain", "Game Over!", "Game Over!"},
                                           SpokenCase{"Ends", " \tBall 3\n ", "Ball 3"},
                                           SpokenCase{"OnlyBlanks", "  \t", ""},
                                           SpokenCase{"Empty", "", ""}),
                         kRowName);

class Labels final : public playfield::Form {
public:
    void Form_Load() override {}
    void cmdNewGame_Click() override {}
    void cmdExit_Click() override {}
    void Form_KeyDown(int16_t /*KeyCode*/, int16_t /*Shift*/) override {}
    void Form_KeyUp(int16_t /*KeyCode*/, int16_t /*Shift*/) override {}
    void Timer1_Timer() override {}
};

constexpr std::size_t rowOf(std::string_view name) {
    return static_cast<std::size_t>(playfield::layoutRow(name) - playfield::kLayout.data());
}

TEST(LabelSpeechTest, AnnouncesWhatComesUpInReadingOrderOnceListening) {
    Labels form;
    LabelSpeech speech;
    const auto draw = [&](bool listening) {
        speech.labelChanged(rowOf("Label1"), form.Label1, listening);
        speech.labelChanged(rowOf("Label2"), form.Label2, listening);
        return speech.announce();
    };
    // Before the field is shown: the laid-out "Game Over!" is never announced.
    EXPECT_EQ(draw(false), std::nullopt);
    EXPECT_EQ(speech.told(rowOf("Label2")).name, "Game Over!");
    form.Label2.Visible = false;
    EXPECT_EQ(draw(true), std::nullopt);  // a label that goes is not announced

    form.Label1.Caption = "Ball  1";
    EXPECT_EQ(draw(true), "Ball 1");
    EXPECT_EQ(draw(true), std::nullopt);  // drawn again unchanged: nothing new
    // Both at once, in reading order: the ball's number, then "Game Over!".
    form.Label1.Caption = "Ball  3";
    form.Label2.Visible = true;
    EXPECT_EQ(draw(true), "Ball 3, Game Over!");
    EXPECT_EQ(speech.announcement(), "Ball 3, Game Over!");
    EXPECT_TRUE(speech.told(rowOf("Label2")).shown);
}

// The view's own words come first, then the labels; alone, they are the announcement.
TEST(LabelSpeechTest, SaysTheViewsWordsAheadOfTheLabels) {
    Labels form;
    LabelSpeech speech;
    speech.labelChanged(rowOf("Label1"), form.Label1, false);
    speech.labelChanged(rowOf("Label2"), form.Label2, false);
    speech.say("Audio cues on", false);  // nobody listens yet
    EXPECT_EQ(speech.announce(), std::nullopt);

    speech.say("Audio cues on", true);
    EXPECT_EQ(speech.announce(), "Audio cues on");
    EXPECT_EQ(speech.announce(), std::nullopt) << "said once";
    form.Label1.Caption = "Ball  2";
    speech.say("You lost the ball", true);
    speech.labelChanged(rowOf("Label1"), form.Label1, true);
    EXPECT_EQ(speech.announce(), "You lost the ball, Ball 2");
}

}  // namespace
