// SPDX-License-Identifier: MIT
// The beep's output and its life: nothing opened before open(), the system's beep wherever
// the module or an audio output is missing, the output opened again after it is lost or was
// never there, and suspended while no game runs.
#include "playfield/qt/sound/beeper.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt_test_support.h"
#include "tests/table_rows.h"

namespace {

using playfield::qt::Beeper;
using zovi_test::kRowName;
using zovi_test::PrintTo;

// Before the output is open, and where there is none, a beep falls back to the system's.
TEST(BeeperTest, BeepsBeforeOpenAndWithoutAnOutputFallBack) {
    int systemBeeps = 0;
    Beeper beeper(Beeper::defaultModulePath(), [&] { ++systemBeeps; });
    EXPECT_EQ(beeper.state(), Beeper::State::NotOpen);
    beeper.beep();
    beeper.setGameRunning(true);
    beeper.beep();
    EXPECT_EQ(beeper.state(), Beeper::State::NotOpen);
    EXPECT_FALSE(beeper.hasAudioOutput());
    EXPECT_EQ(systemBeeps, 2);
    beeper.setGameRunning(false);
    beeper.open();
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() != Beeper::State::Opening; }));
    if (!beeper.hasAudioOutput()) {
        ASSERT_FALSE(qt_test::expectAudioOutput);
        EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
        beeper.beep();
        EXPECT_EQ(systemBeeps, 3);
    }
}

// A module that cannot be used leaves the output closed for good: every beep goes to the
// system's beep, before open() and after it, in a game or not.
struct UnusableModule {
    const char* name;
    QString (*place)(const QTemporaryDir& dir);
};

class UnusableModuleTest : public ::testing::TestWithParam<UnusableModule> {};

TEST_P(UnusableModuleTest, LeavesEveryBeepToTheSystem) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int systemBeeps = 0;
    Beeper beeper(GetParam().place(dir), [&] { ++systemBeeps; });
    beeper.beep();
    beeper.open();
    EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
    EXPECT_FALSE(beeper.hasAudioOutput());
    beeper.setGameRunning(true);
    beeper.beep();
    EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
    beeper.setGameRunning(false);
    beeper.beep();
    EXPECT_EQ(systemBeeps, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, UnusableModuleTest,
    ::testing::Values(
        UnusableModule{"Missing", [](const QTemporaryDir& dir) { return dir.filePath("beep.so"); }},
        UnusableModule{"NotALibrary",
                       [](const QTemporaryDir& dir) {
                           QFile file(dir.filePath("beep.so"));
                           if (file.open(QIODevice::WriteOnly)) {
                               file.write("not a shared object\n");
                           }
                           return file.fileName();
                       }},
        // A shared library, but no beep module: it has no entry point of that name.
        UnusableModule{"WithoutTheEntryPoint",
                       [](const QTemporaryDir& /*dir*/) {
                           return QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                                  QStringLiteral("/libQt6Core.so.6");
                       }}),
    kRowName);

// Run next to an audio server (qt.audio); elsewhere only where the machine has an output.
TEST(BeeperTest, OutputIsSuspendedWhileNoGameRunsAndAfterTheLastBeepPlayed) {
    using State = Beeper::State;
    Beeper beeper;
    beeper.open();
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() != State::Opening; }));
    if (!beeper.hasAudioOutput()) {
        ASSERT_FALSE(qt_test::expectAudioOutput) << "no audio output";
        GTEST_SKIP() << "no audio output";
    }
    EXPECT_EQ(beeper.state(), State::Suspended);
    beeper.open();  // only the first call opens
    EXPECT_EQ(beeper.state(), State::Suspended);

    beeper.setGameRunning(true);
    EXPECT_EQ(beeper.state(), State::Playing);
    QTest::qWait(300);
    beeper.beep();
    EXPECT_EQ(beeper.state(), State::Playing);
    // The game stops: a beep of its last tick is still to be heard, then the output rests.
    beeper.setGameRunning(false);
    EXPECT_EQ(beeper.state(), State::Playing);
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() == State::Suspended; }, 2000));

    // A game that starts again before the rest begins keeps the output playing.
    beeper.setGameRunning(true);
    EXPECT_EQ(beeper.state(), State::Playing);
    beeper.setGameRunning(false);
    beeper.setGameRunning(true);
    QTest::qWait(400);
    EXPECT_EQ(beeper.state(), State::Playing);

    // A beep with no game running plays, and the output rests again after it.
    beeper.setGameRunning(false);
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() == State::Suspended; }, 2000));
    beeper.beep();
    EXPECT_EQ(beeper.state(), State::Playing);
    ASSERT_TRUE(qt_test::waitUntil([&] { return beeper.state() == State::Suspended; }, 2000));
}

// ---- The output's life, with outputs and a clock of the test's own --------------------------

using Status = playfield::qt::ToneOutput::Status;

using TimePoint = std::chrono::steady_clock::time_point;

// What one output made for the beeper has been through; shared with the test. Each call is a
// request to the server, which a server that has stopped leaves unanswered.
struct FakeStream {
    Status status = Status::Opening;
    const TimePoint* clock = nullptr;
    bool suspended = false;
    int tones = 0;
    int suspends = 0;
    int resumes = 0;
    bool closed = false;
    bool answering = true;
    std::optional<TimePoint> waitingSince;
    int cues = 0;    // the audio cues played on it
    int guides = 0;  // and the guide tone's updates

    void ask() {
        if (!answering && !waitingSince) {
            waitingSince = *clock;
        }
    }
};

std::shared_ptr<FakeStream> newStream(Status status, const TimePoint& clock) {
    auto stream = std::make_shared<FakeStream>();
    stream->status = status;
    stream->clock = &clock;
    return stream;
}

class FakeOutput final : public playfield::qt::ToneOutput {
public:
    explicit FakeOutput(std::shared_ptr<FakeStream> stream) : stream_(std::move(stream)) {}
    ~FakeOutput() override { stream_->closed = true; }
    FakeOutput(const FakeOutput&) = delete;
    FakeOutput& operator=(const FakeOutput&) = delete;

    void restart() override {
        ++stream_->tones;
        stream_->ask();
    }
    void playCue(const playfield::cues::CueEvent& /*event*/) override {
        ++stream_->cues;
        stream_->ask();
    }
    void setGuide(const playfield::cues::Guide& /*guide*/) override { ++stream_->guides; }
    void suspend() override {
        stream_->suspended = true;
        ++stream_->suspends;
        stream_->ask();
    }
    void resume() override {
        stream_->suspended = false;
        ++stream_->resumes;
        stream_->ask();
    }
    bool isSuspended() const override { return stream_->suspended; }
    Status status() const override { return stream_->status; }
    std::optional<TimePoint> waitingSince() const override { return stream_->waitingSince; }

private:
    std::shared_ptr<FakeStream> stream_;
};

// One thing happening to the beeper, with what it must lead to.
struct Step {
    enum class Kind {
        Beep,        // a bounce: heard as the tone or the system's beep
        Opened,      // the newest output's stream is up
        Lost,        // the newest output's stream is gone with the server
        ServerAway,  // outputs opened from now on are refused at once
        ServerBack,  // outputs opened from now on start opening
        Wait,        // `ms` pass, with no event: the process stopped, or the start screen
        Ticking,     // `ms` pass in a game, with an event every 10 ms
        GameOver,    // the game stops
        Play,        // a game starts
        Events,      // `count` events (ticks, keys, clicks) with the game as it stands
        Freeze,      // the newest output's server stops answering, though still connected
        Answer,      // it answers again
        Told,        // the newest output has been told to resume and suspend so often in all
    } kind;
    bool tone = false;  // Beep: the tone, not the system's beep
    int ms = 0;         // Wait
    int count = 0;      // Events
    int resumes = 0;    // Told
    int suspends = 0;
};

Step beepHeardAsTone() {
    return {Step::Kind::Beep, true};
}
Step beepHeardAsBell() {
    return {Step::Kind::Beep, false};
}
Step wait(std::chrono::milliseconds time) {
    return {Step::Kind::Wait, false, static_cast<int>(time.count())};
}
Step ticking(std::chrono::milliseconds time) {
    return {Step::Kind::Ticking, false, static_cast<int>(time.count())};
}
Step events(int count) {
    return {.kind = Step::Kind::Events, .count = count};
}
Step told(int resumes, int suspends) {
    return {.kind = Step::Kind::Told, .resumes = resumes, .suspends = suspends};
}
constexpr Step kOpened{Step::Kind::Opened};
constexpr Step kLost{Step::Kind::Lost};
constexpr Step kServerAway{Step::Kind::ServerAway};
constexpr Step kServerBack{Step::Kind::ServerBack};
constexpr Step kGameOver{Step::Kind::GameOver};
constexpr Step kPlay{Step::Kind::Play};
constexpr Step kFreeze{Step::Kind::Freeze};
constexpr Step kAnswer{Step::Kind::Answer};
constexpr auto kDelay = Beeper::kRetryDelay;
constexpr auto kJustBefore = Beeper::kRetryDelay - std::chrono::milliseconds(1);
constexpr auto kTimeout = Beeper::kAnswerTimeout;
constexpr auto kJustBeforeTimeout = Beeper::kAnswerTimeout - std::chrono::milliseconds(1);
constexpr char kGone[] = "zovi: no audio output; the beep falls back to the desktop bell\n";
constexpr char kBack[] = "zovi: the audio output is back; the beep plays on it again\n";

// The beeper opens its output with a game running, then the steps happen.
struct LifeCase {
    const char* name;
    Status atOpen;  // how the first output starts
    std::vector<Step> steps;
    int outputs;             // opened in all
    std::string stderrText;  // the beeper's lines
};

class OutputLifeTest : public ::testing::TestWithParam<LifeCase> {};

TEST_P(OutputLifeTest, BeepsGoToTheOutputWhileItIsOpenAndItComesBackAfterTheDelay) {
    const LifeCase& c = GetParam();
    Status newOutputs = c.atOpen;
    std::vector<std::shared_ptr<FakeStream>> streams;
    TimePoint now{};
    int bells = 0;
    bool running = true;
    Beeper beeper(
        [&](Beeper::Sound /*sound*/) {
            streams.push_back(newStream(newOutputs, now));
            return std::make_unique<FakeOutput>(streams.back());
        },
        [&] { ++bells; }, [&] { return now; });

    ::testing::internal::CaptureStderr();
    beeper.setGameRunning(running);
    beeper.open();
    newOutputs = c.atOpen == Status::Lost ? Status::Lost : Status::Opening;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (step.kind) {
            case Step::Kind::Beep: {
                const int tones = streams.empty() ? 0 : streams.back()->tones;
                const int bellsBefore = bells;
                beeper.beep();
                const bool tone = !streams.empty() && streams.back()->tones == tones + 1;
                EXPECT_EQ(tone, step.tone);
                EXPECT_EQ(bells, bellsBefore + (step.tone ? 0 : 1));
                EXPECT_EQ(beeper.hasAudioOutput(), step.tone);
                break;
            }
            case Step::Kind::Opened:
                streams.back()->status = Status::Open;
                break;
            case Step::Kind::Lost:
                streams.back()->status = Status::Lost;
                break;
            case Step::Kind::ServerAway:
                newOutputs = Status::Lost;
                break;
            case Step::Kind::ServerBack:
                newOutputs = Status::Opening;
                break;
            case Step::Kind::Wait:
                now += std::chrono::milliseconds(step.ms);
                break;
            case Step::Kind::GameOver:
                running = false;
                beeper.setGameRunning(running);
                break;
            case Step::Kind::Play:
                running = true;
                beeper.setGameRunning(running);
                break;
            case Step::Kind::Ticking:
                for (int left = step.ms; left > 0; left -= 10) {
                    now += std::chrono::milliseconds(std::min(left, 10));
                    beeper.setGameRunning(running);
                }
                break;
            case Step::Kind::Events:
                for (int n = 0; n < step.count; ++n) {
                    beeper.setGameRunning(running);
                }
                break;
            case Step::Kind::Freeze:
                streams.back()->answering = false;
                break;
            case Step::Kind::Answer:
                streams.back()->answering = true;
                streams.back()->waitingSince.reset();
                break;
            case Step::Kind::Told:
                EXPECT_EQ(streams.back()->resumes, step.resumes);
                EXPECT_EQ(streams.back()->suspends, step.suspends);
                break;
        }
    }
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<int>(streams.size()), c.outputs);
    EXPECT_EQ(written, c.stderrText);
    // Every output but the newest was closed once lost; the newest plays while a game runs.
    for (std::size_t i = 0; i + 1 < streams.size(); ++i) {
        EXPECT_TRUE(streams[i]->closed) << "output " << i + 1 << " left open";
    }
    if (!streams.empty() && streams.back()->status != Status::Lost) {
        EXPECT_FALSE(streams.back()->closed);
        EXPECT_FALSE(streams.back()->suspended);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputLifeTest,
    ::testing::Values(
        // A short moment when the process was late to fill the buffer leaves the stream open:
        // the module reports no such thing, and the beeper keeps its output for good.
        LifeCase{"OpenPlaysEveryBeep",
                 Status::Open,
                 {beepHeardAsTone(), wait(10 * kDelay), beepHeardAsTone(), beepHeardAsTone()},
                 1,
                 ""},
        LifeCase{"BellWhileOpening",
                 Status::Opening,
                 {beepHeardAsBell(), wait(kDelay), beepHeardAsBell(), kOpened, beepHeardAsTone()},
                 1,
                 ""},
        LifeCase{"StreamLostThenOpenedAgainAfterTheDelay",
                 Status::Open,
                 {beepHeardAsTone(), kLost, beepHeardAsBell(), wait(kJustBefore), beepHeardAsBell(),
                  wait(kDelay - kJustBefore), beepHeardAsBell(), kOpened, beepHeardAsTone(),
                  beepHeardAsTone()},
                 2,
                 std::string(kGone) + kBack},
        LifeCase{"NoServerAtStartThenOne",
                 Status::Lost,
                 {beepHeardAsBell(), wait(kDelay), kServerBack, beepHeardAsBell(), kOpened,
                  beepHeardAsTone()},
                 2,
                 std::string(kGone) + kBack},
        // One try a delay while the server is away, however many beeps come.
        LifeCase{
            "ServerAwayIsTriedOncePerDelay",
            Status::Lost,
            {beepHeardAsBell(), beepHeardAsBell(), wait(kJustBefore), beepHeardAsBell(),
             wait(kDelay), beepHeardAsBell(), beepHeardAsBell(), wait(kDelay), beepHeardAsBell()},
            3,
            kGone},
        // Lost at the start screen: the next game opens it again and plays on it. No beep
        // went to the system's meanwhile, so nothing is said.
        LifeCase{"NextGameOpensItAgain",
                 Status::Open,
                 {kGameOver, kLost, wait(kDelay), kPlay, kOpened, beepHeardAsTone()},
                 2,
                 ""},
        LifeCase{
            "LostAgainAfterComingBack",
            Status::Open,
            {kLost, beepHeardAsBell(), wait(kDelay), beepHeardAsBell(), kOpened, beepHeardAsTone(),
             kLost, beepHeardAsBell(), kServerAway, wait(kDelay), beepHeardAsBell(), wait(kDelay),
             kServerBack, beepHeardAsBell(), kOpened, beepHeardAsTone()},
            4,
            std::string(kGone) + kBack + kGone + kBack},
        // The runtime tells the beeper of the game after every event; the output hears of a
        // game that starts or ends, once.
        LifeCase{"ManyEventsOneResumeAndGameOverOneSuspend",
                 Status::Open,
                 {events(1000), beepHeardAsTone(), events(1000), told(1, 0), kGameOver, events(100),
                  told(1, 1), kPlay, events(100), told(2, 1)},
                 1,
                 ""},
        // A server that stops answering gets beeps until its oldest request has waited the
        // timeout in play; the bell rings from then on, also after a pause, and the tone
        // comes back on the same output when it answers.
        LifeCase{"UnansweredServerRingsTheBellUntilItAnswers",
                 Status::Open,
                 {beepHeardAsTone(), kFreeze, beepHeardAsTone(), ticking(kJustBeforeTimeout),
                  beepHeardAsTone(), ticking(kTimeout - kJustBeforeTimeout), beepHeardAsBell(),
                  events(100), beepHeardAsBell(), wait(10 * kDelay), beepHeardAsBell(), kAnswer,
                  events(1), beepHeardAsTone()},
                 1,
                 std::string(kGone) + kBack},
        // The start of a game is a request too.
        LifeCase{"UnansweredAtTheStartOfAGame",
                 Status::Open,
                 {kGameOver, kFreeze, wait(kDelay), kPlay, beepHeardAsTone(), ticking(kTimeout),
                  beepHeardAsBell(), kAnswer, beepHeardAsTone()},
                 1,
                 std::string(kGone) + kBack},
        // A game stopped itself (SIGSTOP, a machine swapping) finds its request waiting when
        // it goes on, the answer not read yet: not the server's silence.
        LifeCase{"GameStoppedWhileItsRequestWaited",
                 Status::Open,
                 {kFreeze, beepHeardAsTone(), wait(4 * kTimeout), events(1), beepHeardAsTone(),
                  kAnswer, ticking(kTimeout), beepHeardAsTone()},
                 1,
                 ""},
        // A stopped server that is then killed is lost: a new output once it is back, and
        // one line each way.
        LifeCase{"UnansweredThenGone",
                 Status::Open,
                 {kFreeze, beepHeardAsTone(), ticking(kTimeout), beepHeardAsBell(), kLost,
                  beepHeardAsBell(), wait(kDelay), beepHeardAsBell(), kOpened, beepHeardAsTone()},
                 2,
                 std::string(kGone) + kBack}),
    kRowName);

// An output opened while no game runs rests until one starts; one opened during a game plays.
TEST(NewOutputTest, RestsOrPlaysAsTheGameDoes) {
    std::vector<std::shared_ptr<FakeStream>> streams;
    std::chrono::steady_clock::time_point now{};
    Beeper beeper(
        [&](Beeper::Sound /*sound*/) {
            streams.push_back(newStream(Status::Open, now));
            return std::make_unique<FakeOutput>(streams.back());
        },
        [] {}, [&] { return now; });
    beeper.open();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(streams[0]->suspended);
    EXPECT_EQ(beeper.state(), Beeper::State::Suspended);
    beeper.setGameRunning(true);
    EXPECT_EQ(beeper.state(), Beeper::State::Playing);
    streams[0]->status = Status::Lost;
    EXPECT_EQ(beeper.state(), Beeper::State::NoOutput);
    now += kDelay;
    ::testing::internal::CaptureStderr();
    beeper.beep();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_FALSE(streams[1]->suspended);
    EXPECT_EQ(beeper.state(), Beeper::State::Playing);
}

// In the audio-cue mode the output is the cues' stream: it gets each handler's cues and guide
// while open, and a beep makes no sound of its own there; without it the bell stands in, with
// the mode's own lines. Turning the mode off opens the tone's stream again at once.
TEST(CueModeTest, TheCuesStandForTheBeepAndTheBellForTheCues) {
    using Sound = Beeper::Sound;
    std::vector<std::pair<Sound, std::shared_ptr<FakeStream>>> outputs;
    TimePoint now{};
    int bells = 0;
    Beeper beeper(
        [&](Sound sound) {
            outputs.emplace_back(sound, newStream(Status::Open, now));
            return std::make_unique<FakeOutput>(outputs.back().second);
        },
        [&] { ++bells; }, [&] { return now; });
    beeper.setSound(Sound::Cues);
    EXPECT_TRUE(outputs.empty()) << "opened before the first frame";
    beeper.setGameRunning(true);
    beeper.open();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].first, Sound::Cues);
    FakeStream& cueStream = *outputs[0].second;
    playfield::cues::Cues cues;
    cues.count = 2;
    cues.guide = {true, 0, 440};
    beeper.cues(cues);
    beeper.beep();
    EXPECT_EQ(cueStream.cues, 2);
    EXPECT_EQ(cueStream.guides, 1);
    EXPECT_EQ(cueStream.tones, 0);
    EXPECT_EQ(bells, 0);

    ::testing::internal::CaptureStderr();
    cueStream.status = Status::Lost;
    beeper.cues(cues);
    beeper.beep();
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(cueStream.cues, 2) << "cues on a lost stream";
    now += kDelay;
    beeper.beep();  // a new output, which plays
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "zovi: no audio output; the audio cues are silent and the beep falls back to the "
              "desktop bell\n"
              "zovi: the audio output is back; the audio cues play on it again\n");
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[1].first, Sound::Cues);

    beeper.setSound(Sound::Beep);
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[2].first, Sound::Beep);
    EXPECT_TRUE(outputs[1].second->closed);
    beeper.beep();
    EXPECT_EQ(outputs[2].second->tones, 1);
    beeper.cues(cues);
    EXPECT_EQ(outputs[2].second->cues, 0) << "cues on the beep's stream";
}

}  // namespace
