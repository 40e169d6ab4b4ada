// SPDX-License-Identifier: MIT
// The game's real window on the offscreen platform: its settings, what a grabbed frame
// shows, clicks, focus and keys, the timer, and how the program ends.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "game/form1.h"
#include "game/numeric.h"
#include "image_difference.h"
#include "playfield/layout.h"
#include "playfield/qt/desktop/x11.h"
#include "playfield/qt/field_window.h"
#include "playfield/qt/qt_runtime.h"
#include "playfield/qt/scale_transform.h"
#include "playfield/qt/sound/beeper.h"
#include "playfield/runtime_error.h"
#include "playfield/tick_schedule.h"
#include "qt_test_support.h"
#include "tests/table_rows.h"
#include "window_fixture.h"

namespace {

using playfield::kShortestTickPeriodMs;
using playfield::qt::box;
using playfield::qt::clientSizePixels;
using playfield::qt::FieldWindow;
using playfield::qt::QtRuntime;
using playfield::qt::scaleToPixels;
using qt_test::Difference;
using qt_test::largestDifference;
using qt_test::waitUntil;
using zovi_test::kRowName;
using zovi_test::PrintTo;

bool isWhite(QColor c) {
    return c.red() > 230 && c.green() > 230 && c.blue() > 230;
}
bool isBlack(QColor c) {
    return c.red() < 30 && c.green() < 30 && c.blue() < 30;
}
bool isYellow(QColor c) {
    return c.red() > 200 && c.green() > 200 && c.blue() < 80;
}

class WindowTest : public qt_test::WindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // A frame as the window draws it now, at the device pixel ratio.
    QImage frame() { return window().grab().toImage(); }

    // What the screen shows of the window: the offscreen platform's backing store is the
    // screen. A null image where the store is not an image.
    QImage onScreen() {
        const auto* store = dynamic_cast<const QImage*>(window().backingStore()->paintDevice());
        if (store == nullptr) {
            return {};
        }
        return store->copy(QRect(QPoint(0, 0), window().size() * store->devicePixelRatio()));
    }

    // The device pixel of `image` at the centre of a box in scale units.
    static QColor colourAtCentre(const QImage& image, float left, float top, float width,
                                 float height) {
        const QPointF centre = scaleToPixels().map(QPointF(static_cast<double>(left + width / 2),
                                                           static_cast<double>(top + height / 2))) *
                               image.devicePixelRatio();
        return image.pixelColor(static_cast<int>(centre.x()), static_cast<int>(centre.y()));
    }
    template <typename Object>
    static QColor colourAtCentre(const QImage& image, const Object& o) {
        return colourAtCentre(image, o.Left, o.Top, o.Width, o.Height);
    }

    // The centre of a button in the window's pixels, where a click on the window lands.
    static QPoint centreOf(const playfield::CommandButton& button) {
        return scaleToPixels()
            .map(QPointF(static_cast<double>(button.Left + button.Width / 2),
                         static_cast<double>(button.Top + button.Height / 2)))
            .toPoint();
    }

    // A key event as the desktop routes it: to the focused widget, or to the window when
    // none has the focus; an event a widget ignores goes on to its parent.
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
        QWidget* target = QApplication::focusWidget();
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target != nullptr ? target : &window(), &event);
    }
    void pressAndRelease(Qt::Key key) {
        sendKey(QEvent::KeyPress, key);
        sendKey(QEvent::KeyRelease, key);
    }

    QSignalSpy finished{&runtime, &QtRuntime::finished};
};

TEST_F(WindowTest, HasItsTitleFixedSizeAndOnlyACloseBox) {
    EXPECT_EQ(window().windowTitle().toStdString(), playfield::kWindow.title);
    EXPECT_EQ(window().size(), clientSizePixels());
    EXPECT_EQ(clientSizePixels(), QSize(681, 444));  // 10212 x 6660 twips, 15 twips a pixel
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    const Qt::WindowFlags flags = window().windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(WindowTest, StartsCentredOnItsScreenWithSizesInTwips) {
    const QRect screen = window().screen()->geometry();
    const QRect outer = window().frameGeometry();
    EXPECT_EQ(runtime.screenWidth(), 15.0f * static_cast<float>(screen.width()));
    EXPECT_EQ(runtime.windowHeight(), 15.0f * static_cast<float>(outer.height()));
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
}

// The offscreen platform's screen is 800 x 600: the window fits at a device pixel ratio of 1
// and is centred; at 2 (qt.high_dpi) the screen is 400 x 300 logical pixels, the game's
// centring puts the window above and left of it, and the desktop keeps its top-left corner
// on the screen instead, while the game's own place stays as it computed it.
TEST_F(WindowTest, KeepsItsTitleBarOnTheScreen) {
    const QRect available = window().screen()->availableGeometry();
    const QRect outer = window().frameGeometry();
    const auto asked = runtime.requestedPlace();
    ASSERT_TRUE(asked.has_value());
    EXPECT_TRUE(available.contains(outer.topLeft()));
    const bool fits = outer.width() <= available.width() && outer.height() <= available.height();
    if (qt_test::expectedDevicePixelRatio == 2) {
        ASSERT_FALSE(fits);
    }
    if (fits) {
        EXPECT_GE(asked->left, 0);
        EXPECT_GE(asked->top, 0);
    } else {
        EXPECT_LT(asked->left, 0);
        EXPECT_LT(asked->top, 0);
        EXPECT_EQ(outer.topLeft(), available.topLeft());
    }
}

TEST_F(WindowTest, StartUpFrameShowsTheFieldWithoutTheBall) {
    const QImage image = frame();
    EXPECT_TRUE(isBlack(colourAtCentre(image, 0, 0, playfield::kWindow.scaleWidth,
                                       playfield::kWindow.scaleHeight)));
    for (const playfield::Shape* shape :
         {&form.shpWallTop, &form.shpWallBottom, &form.shpPlayer1, &form.shpPlayer2}) {
        EXPECT_TRUE(isWhite(colourAtCentre(image, *shape)));
    }
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            yellow += isYellow(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(yellow, 0);
    EXPECT_TRUE(window().playButton().isVisible());
    EXPECT_TRUE(window().exitButton().isVisible());
    EXPECT_EQ(window().playButton().text().toStdString(), form.cmdNewGame.Caption);
}

// Every device pixel row that the top wall's fill covers whole is white: at a ratio of 2
// that is three rows, where a frame drawn at 1 and scaled up would show a grey third row.
TEST_F(WindowTest, DrawsAtTheDevicePixelRatio) {
    const QImage image = frame();
    const double ratio = image.devicePixelRatio();
    if (qt_test::expectedDevicePixelRatio != 0) {
        ASSERT_EQ(ratio, qt_test::expectedDevicePixelRatio);
    }
    EXPECT_EQ(image.size(), clientSizePixels() * ratio);
    const QRectF wall = scaleToPixels().mapRect(box(form.shpWallTop));
    const int wholeRows = static_cast<int>(std::floor(wall.bottom() * ratio));
    ASSERT_GE(wholeRows, 1);
    for (int row = 0; row < wholeRows; ++row) {
        EXPECT_TRUE(isWhite(image.pixelColor(image.width() / 2, row))) << "row " << row;
    }
}

// The look of a shape: a thin solid outline stroked centred on the box's edge, then the box
// filled over it. Drawn here the slow, plain way, to hold the window's frame against.
QImage strokedThenFilled(const playfield::Form& form, double ratio) {
    QImage image(clientSizePixels() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    const auto colour = [](playfield::Colour c) { return QColor(c.red, c.green, c.blue); };
    painter.fillRect(QRect(QPoint(0, 0), clientSizePixels()),
                     colour(playfield::kWindow.background));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(scaleToPixels());
    for (const playfield::LayoutRow& row : playfield::kLayout) {
        const bool circle = row.kind == playfield::ObjectKind::Circle;
        if (!circle && row.kind != playfield::ObjectKind::Rectangle) {
            continue;
        }
        const playfield::Shape& shape = *playfield::objectAt<playfield::Shape>(form, row);
        if (!shape.Visible) {
            continue;
        }
        const QRectF box = playfield::qt::box(shape);
        QPen outline(colour(row.outline));
        outline.setCosmetic(true);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        circle ? painter.drawEllipse(box) : painter.drawRect(box);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(row.fill));
        circle ? painter.drawEllipse(box) : painter.drawRect(box);
    }
    return image;
}

// Whether a device pixel touches a corner of a shown rectangle: where the stroked outline's
// antialiased line ends meet, which a filled corner covers a little more.
bool nearACorner(const playfield::Form& form, double ratio, QPoint pixel) {
    for (const playfield::LayoutRow& row : playfield::kLayout) {
        if (row.kind != playfield::ObjectKind::Rectangle) {
            continue;
        }
        const playfield::Shape& s = *playfield::objectAt<playfield::Shape>(form, row);
        const QRectF box = scaleToPixels().mapRect(playfield::qt::box(s));
        for (const QPointF corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            const QPointF c = corner * ratio;
            if (std::abs(pixel.x() + 0.5 - c.x()) < 1.5 &&
                std::abs(pixel.y() + 0.5 - c.y()) < 1.5) {
                return s.Visible;
            }
        }
    }
    return false;
}

// Shapes at whole and at fractional pixels, the ball among them; the labels and buttons
// are hidden so that only shapes are compared. Run at ratios 1 and 2 (qt.high_dpi). Two
// antialiased layers blend a pixel's coverage a little differently from one filled outline,
// so along the edges a few levels differ; at the corners the stroke's line ends leave part of
// the corner pixel uncovered, which a filled corner covers. Drawing an outline a device pixel
// off, or none where it shows, differs by half the range or more.
constexpr int kEdgeTolerance = 20;
constexpr int kCornerTolerance = 64;
TEST_F(WindowTest, ShapesLookStrokedThenFilled) {
    struct Case {
        const char* what;
        float ballLeft, ballTop, player1Top, player2Top, wallTopTop;
    };
    const Case cases[] = {
        {"start-up places", 4920, 3120, 2760, 2760, 0},
        {"fractional pixels", 4927, 3133, 2771, 2749, 7},
        {"ball on a paddle, against the walls", 735, 25, 25, 5677, 3},
    };
    form.Label1.Visible = false;
    form.Label2.Visible = false;
    form.cmdExit.Visible = false;
    form.cmdNewGame.Visible = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.shpBall.Visible = true;
        form.shpBall.Left = c.ballLeft;
        form.shpBall.Top = c.ballTop;
        form.shpPlayer1.Top = c.player1Top;
        form.shpPlayer2.Top = c.player2Top;
        form.shpWallTop.Top = c.wallTopTop;
        window().syncWithObjects();
        const QImage image = frame();
        const QImage reference = strokedThenFilled(form, image.devicePixelRatio());
        ASSERT_EQ(image.size(), reference.size());
        const double ratio = image.devicePixelRatio();
        const Difference edges = largestDifference(
            image, reference, [&](QPoint p) { return nearACorner(form, ratio, p); });
        EXPECT_LE(edges.largest, kEdgeTolerance)
            << "at device pixel " << edges.at.x() << ", " << edges.at.y();
        const Difference corners = largestDifference(
            image, reference, [&](QPoint p) { return !nearACorner(form, ratio, p); });
        EXPECT_LE(corners.largest, kCornerTolerance)
            << "at device pixel " << corners.at.x() << ", " << corners.at.y() << ": "
            << image.pixelColor(corners.at).name().toStdString() << " against "
            << reference.pixelColor(corners.at).name().toStdString();
    }
}

// Records the region of every paint event the window gets.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }
};

// What is on the screen after each change, repainted in part, is what a whole frame drawn
// afresh shows; and a change repaints about the object that changed, not the window.
TEST_F(WindowTest, RepaintsWhatChangedAndTheScreenShowsTheObjects) {
    struct Step {
        const char* what;
        std::function<void(game::Form1&)> change;
    };
    const Step steps[] = {
        {"ball appears", [](game::Form1& f) { f.shpBall.Visible = true; }},
        {"ball moves a little",
         [](game::Form1& f) {
             f.shpBall.Left += 150;
             f.shpBall.Top += 37;
         }},
        {"ball moves onto the top wall", [](game::Form1& f) { f.shpBall.Top = 10; }},
        {"paddles move",
         [](game::Form1& f) {
             f.shpPlayer1.Top += 150;
             f.shpPlayer2.Top -= 251;
         }},
        {"caption grows", [](game::Form1& f) { f.Label1.Caption = "Ball 1"; }},
        {"caption changes in place", [](game::Form1& f) { f.Label1.Caption = "Ball 2"; }},
        {"caption goes, label hidden",
         [](game::Form1& f) {
             f.Label1.Caption.clear();
             f.Label2.Visible = false;
         }},
        {"ball goes", [](game::Form1& f) { f.shpBall.Visible = false; }},
    };
    PaintRecorder recorder(window());
    const QRect whole(QPoint(0, 0), window().size());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        recorder.regions.clear();
        step.change(form);
        window().syncWithObjects();
        ASSERT_TRUE(waitUntil([&] { return !recorder.regions.empty(); }));
        QTest::qWait(20);  // any second paint of the same change
        QRegion painted;
        for (const QRegion& r : recorder.regions) {
            painted |= r;
        }
        // Each change here covers well under a tenth of the window, even with both paddles.
        int area = 0;
        for (const QRect& r : painted) {
            area += r.width() * r.height();
        }
        EXPECT_GT(area, 0);
        EXPECT_LT(area, whole.width() * whole.height() / 10);
        const QImage screen = onScreen();
        ASSERT_FALSE(screen.isNull());
        const QImage afresh = frame();
        ASSERT_EQ(screen.size(), afresh.size());
        EXPECT_EQ(largestDifference(screen.convertToFormat(afresh.format()), afresh,
                                    [](QPoint) { return false; })
                      .largest,
                  0);
    }
}

// A new font (the desktop's, say) lays the caption out anew: the screen shows it where a
// frame drawn afresh does, and a caption that goes clears all of the larger text.
TEST_F(WindowTest, CaptionFollowsANewFont) {
    form.Label1.Caption = "Ball 3";
    window().syncWithObjects();
    QTest::qWait(20);
    QFont larger = window().font();
    larger.setPointSizeF(larger.pointSizeF() * 3);
    window().setFont(larger);
    for (const char* caption : {"Ball 3", ""}) {
        SCOPED_TRACE(caption);
        form.Label1.Caption = caption;
        window().syncWithObjects();
        QTest::qWait(20);
        const QImage screen = onScreen();
        ASSERT_FALSE(screen.isNull());
        const QImage afresh = frame();
        EXPECT_EQ(largestDifference(screen.convertToFormat(afresh.format()), afresh,
                                    [](QPoint) { return false; })
                      .largest,
                  0);
    }
}

TEST_F(WindowTest, ClickOnPlayStartsAGameAndTheBallIsDrawnWhereItIs) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    ASSERT_TRUE(playing());
    EXPECT_FALSE(window().playButton().isVisible());
    EXPECT_FALSE(window().exitButton().isVisible());
    ASSERT_TRUE(waitUntil([&] { return runtime.ticks() >= 3; }));

    // No event runs between a write and the grab: the frame shows the objects as they are.
    EXPECT_TRUE(isYellow(colourAtCentre(frame(), form.shpBall)));
    form.shpBall.Left = 2000;
    form.shpBall.Top = 1500;
    const QImage moved = frame();
    EXPECT_TRUE(isYellow(colourAtCentre(moved, form.shpBall)));
    EXPECT_TRUE(isBlack(colourAtCentre(moved, 4920, 3120, 255, 255)));
}

TEST_F(WindowTest, HiddenButtonTakesNoClick) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    ASSERT_TRUE(playing());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdExit));
    window().exitButton().click();  // even a click the widget itself raises
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(runtime.hasEnded());
    EXPECT_TRUE(playing());
}

TEST_F(WindowTest, ExitAndClosingEndTheProgramWithStatusZero) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdExit));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(runtime.exitStatus(), 0);
    // Nothing is delivered after the end.
    window().playButton().click();
    EXPECT_EQ(form.Timer1.Interval, 0);
    window().close();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgram) {
    window().close();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
}

// The title bar's maximise button, or a window manager that maximises any window, during a
// game: the window comes back to its normal state at its fixed size, and the game goes on
// ticking and drawing.
TEST_F(WindowTest, MaximisedDuringAGameComesBackAtItsSizeAndPlaysOn) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    ASSERT_TRUE(playing());
    const QSize outer = window().frameGeometry().size();
    handle()->setWindowStates(Qt::WindowMaximized);
    ASSERT_TRUE(waitUntil([&] {
        return handle()->windowStates() == Qt::WindowNoState &&
               window().size() == clientSizePixels();
    }));
    EXPECT_EQ(window().windowState(), Qt::WindowNoState);
    EXPECT_EQ(window().frameGeometry().size(), outer);

    PaintRecorder recorder(window());
    const uint64_t ticks = runtime.ticks();
    EXPECT_TRUE(waitUntil([&] { return runtime.ticks() > ticks && !recorder.regions.empty(); }));
    EXPECT_TRUE(playing());
}

#if ZOVI_X11
// Another X11 client destroying the window, as the X server reports it to the game: the
// program ends as for a closed window. Another window's end changes nothing.
TEST_F(WindowTest, WindowDestroyedFromOutsideEndsTheProgram) {
    const auto deliverDestroyNotify = [](WId window) {
        xcb_destroy_notify_event_t event{};
        event.response_type = XCB_DESTROY_NOTIFY;
        event.event = static_cast<xcb_window_t>(window);
        event.window = static_cast<xcb_window_t>(window);
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &event,
                                                                &result);
    };
    deliverDestroyNotify(window().winId() + 1);
    QTest::qWait(20);
    EXPECT_EQ(finished.count(), 0);
    deliverDestroyNotify(window().winId());
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_EQ(runtime.exitStatus(), 0);
}
#endif

TEST_F(WindowTest, KeysGoToTheFocusedButtonNotToTheGame) {
    ASSERT_EQ(QApplication::focusWidget(), &window().playButton());
    // A key the button does not use goes on to the window, which drops it.
    form.state.paddleStep = 150;
    sendKey(QEvent::KeyPress, Qt::Key_A);
    sendKey(QEvent::KeyRelease, Qt::Key_A);
    sendKey(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_EQ(form.state.paddleStep, 150);
    EXPECT_EQ(QApplication::focusWidget(), &window().playButton());
    EXPECT_FALSE(playing());
    EXPECT_FALSE(runtime.hasEnded());
}

// Between games the keys go to the focused button. The arrows do nothing there: they move
// no focus and reach no handler, so a player still steering who then presses Enter or
// Space plays again. Tab and Shift+Tab move the focus between the two buttons.
struct FocusCase {
    const char* name;
    std::vector<Qt::Key> keys;  // each pressed and released in turn
    bool focusOnPlay;           // where the focus ends, when no game started
    bool gameStarts;
};

class FocusTest : public WindowTest,
                  public ::testing::WithParamInterface<std::tuple<bool, FocusCase>> {
protected:
    // The game that ends at its next tick, the third ball being lost.
    void playAGameToItsEnd() {
        window().playButton().click();
        ASSERT_TRUE(playing());
        form.state.ballNumber = 3;
        form.shpBall.Left = -1000;
        ASSERT_TRUE(waitUntil([&] { return form.Timer1.Interval == 0; }));
    }
};

TEST_P(FocusTest, ArrowsDoNothingOnAButtonAndPlayTakesTheFocusBack) {
    const auto& [afterGameOver, c] = GetParam();
    if (afterGameOver) {
        playAGameToItsEnd();
    }
    ASSERT_TRUE(window().playButton().isVisible());
    ASSERT_EQ(QApplication::focusWidget(), &window().playButton());
    constexpr int16_t kUntouched = 7;  // no handler writes it: any key reaching one shows
    form.state.paddleStep = kUntouched;
    for (const Qt::Key key : c.keys) {
        const QWidget* before = QApplication::focusWidget();
        pressAndRelease(key);
        const bool arrow =
            key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
        if (arrow) {
            EXPECT_EQ(QApplication::focusWidget(), before)
                << "arrow " << QKeySequence(key).toString().toStdString() << " moved the focus";
        }
    }
    EXPECT_EQ(playing(), c.gameStarts);
    EXPECT_FALSE(runtime.hasEnded());
    if (!c.gameStarts) {
        QWidget* const expected = c.focusOnPlay ? &window().playButton() : &window().exitButton();
        EXPECT_EQ(QApplication::focusWidget(), expected);
        EXPECT_EQ(form.state.paddleStep, kUntouched);
    }
}

const FocusCase kFocusCases[] = {
    {"ArrowsKeepTheFocusOnPlay",
     {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right},
     true,
     false},
    {"DownThenEnterPlays", {Qt::Key_Down, Qt::Key_Return}, true, true},
    {"RightThenSpacePlays", {Qt::Key_Right, Qt::Key_Space}, true, true},
    {"UpThenKeypadEnterPlays", {Qt::Key_Up, Qt::Key_Enter}, true, true},
    {"TabMovesToExit", {Qt::Key_Tab}, false, false},
    {"ShiftTabMovesToExit", {Qt::Key_Backtab}, false, false},
    {"TabTwiceComesBackToPlay", {Qt::Key_Tab, Qt::Key_Tab}, true, false},
    {"ArrowsKeepTheFocusOnExit", {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Up}, false, false},
    {"BackToPlayThenSpacePlays",
     {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Backtab, Qt::Key_Space},
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Keys, FocusTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kFocusCases)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, FocusCase>>& test) {
                             return std::string(std::get<0>(test.param) ? "AfterGameOver_"
                                                                        : "AtStartUp_") +
                                    std::get<1>(test.param).name;
                         });

class FocusedPlayTest : public WindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(FocusedPlayTest, KeyOnTheFocusedPlayStartsAGameAndKeysThenSteer) {
    pressAndRelease(GetParam());
    ASSERT_TRUE(playing());
    EXPECT_FALSE(window().playButton().isVisible());

    // Both buttons hidden: every key reaches the game.
    sendKey(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(form.state.paddleStep, -150);
    // Auto-repeat comes as release and press pairs; only the real release stops the paddle.
    sendKey(QEvent::KeyRelease, Qt::Key_Up, true);
    EXPECT_EQ(form.state.paddleStep, -150);
    sendKey(QEvent::KeyPress, Qt::Key_Up, true);
    EXPECT_EQ(form.state.paddleStep, -150);
    sendKey(QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(form.state.paddleStep, 0);
    sendKey(QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(form.state.paddleStep, 150);
    sendKey(QEvent::KeyRelease, Qt::Key_Tab);
    EXPECT_EQ(form.state.paddleStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusedPlayTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const ::testing::TestParamInfo<Qt::Key>& test) {
                             return QKeySequence(test.param).toString().toStdString();
                         });

// A key held while the window loses the keyboard: its release goes to whatever has the
// keyboard then, so the window reports the key as come up, once, and the paddle no longer
// runs on with no key held.
struct KeyboardLoss {
    const char* name;
    void (*lose)(FieldWindow& window, QWidget& other);
    void (*regain)(FieldWindow& window, QWidget& other);
};

class KeyboardLossTest : public WindowTest, public ::testing::WithParamInterface<KeyboardLoss> {
protected:
    void loseAndRegain() {
        QWidget other;
        other.setWindowTitle(QStringLiteral("Another window"));
        other.resize(200, 100);
        GetParam().lose(window(), other);
        // The offscreen platform keeps a minimised window active.
        ASSERT_TRUE(!window().isActiveWindow() || window().isMinimized() || window().isHidden());
        lost();
        GetParam().regain(window(), other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    // What to check while the keyboard is away.
    std::function<void()> lost = [] {};
};

TEST_P(KeyboardLossTest, HeldKeyComesUpOnceAndTheServedPaddleStaysAtItsStart) {
    window().playButton().click();
    ASSERT_TRUE(playing());
    const QSignalSpy ups(&window(), &FieldWindow::keyUp);
    loseAndRegain();  // with no key held: nothing to report
    EXPECT_EQ(ups.count(), 0);

    sendKey(QEvent::KeyPress, Qt::Key_Up);
    sendKey(QEvent::KeyPress, Qt::Key_Up, true);  // the key's repeat
    ASSERT_EQ(form.state.paddleStep, -150);
    lost = [&] {
        EXPECT_EQ(ups.count(), 1);
        EXPECT_EQ(form.state.paddleStep, 0);
        // The ball is lost and served again: the paddle is put back and stays there.
        const int servedBall = form.state.ballNumber + 1;
        form.shpBall.Left = -1000;
        ASSERT_TRUE(waitUntil([&] { return form.state.ballNumber == servedBall; }));
        const uint64_t ticks = runtime.ticks();
        ASSERT_TRUE(waitUntil([&] { return runtime.ticks() >= ticks + 5; }));
        EXPECT_EQ(form.shpPlayer1.Top, form.state.paddleStartTop);
    };
    loseAndRegain();
    EXPECT_EQ(ups.count(), 1);
    ASSERT_TRUE(playing());

    // Back with the keyboard, Up steers again.
    sendKey(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_EQ(form.state.paddleStep, -150);
    const uint64_t ticks = runtime.ticks();
    ASSERT_TRUE(waitUntil([&] { return runtime.ticks() >= ticks + 2; }));
    EXPECT_LT(form.shpPlayer1.Top, form.state.paddleStartTop);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, KeyboardLossTest,
    ::testing::Values(
        KeyboardLoss{"AnotherWindowActivated",
                     [](FieldWindow& /*window*/, QWidget& other) {
                         other.show();
                         other.activateWindow();
                         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                     },
                     [](FieldWindow& window, QWidget& /*other*/) { window.activateWindow(); }},
        KeyboardLoss{"Minimised",
                     [](FieldWindow& window, QWidget& /*other*/) { window.showMinimized(); },
                     [](FieldWindow& window, QWidget& /*other*/) {
                         window.showNormal();
                         window.activateWindow();
                     }},
        KeyboardLoss{"Hidden", [](FieldWindow& window, QWidget& /*other*/) { window.hide(); },
                     [](FieldWindow& window, QWidget& /*other*/) {
                         window.show();
                         window.activateWindow();
                     }}),
    kRowName);

TEST_F(WindowTest, TimerTicksOnlyDuringAGameAt64PerSecond) {
    const QSignalSpy ticked(&runtime, &QtRuntime::ticked);
    QTest::qWait(100);
    EXPECT_EQ(runtime.ticks(), 0u);
    EXPECT_EQ(runtime.tickPeriodMs(), 0.0);

    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    EXPECT_EQ(runtime.tickPeriodMs(), kShortestTickPeriodMs);
    ASSERT_TRUE(waitUntil([&] { return runtime.ticks() >= 2; }));

    // The third ball is lost at the next tick, which ends the game.
    form.state.ballNumber = 3;
    form.shpBall.Left = -1000;
    ASSERT_TRUE(waitUntil([&] { return form.Timer1.Interval == 0; }));
    const uint64_t ticksAtGameOver = runtime.ticks();
    EXPECT_EQ(runtime.tickPeriodMs(), 0.0);
    EXPECT_TRUE(window().playButton().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &window().playButton());
    QTest::qWait(100);
    EXPECT_EQ(runtime.ticks(), ticksAtGameOver);
    EXPECT_EQ(static_cast<uint64_t>(ticked.count()), ticksAtGameOver);
    EXPECT_FALSE(runtime.hasEnded());
}

// A negative Interval, as a fixture can write it, keeps the timer running at the shortest
// period, as on the headless runtime; the game goes on.
TEST_F(WindowTest, NegativeIntervalKeepsTheTimerTicking) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    ASSERT_TRUE(playing());
    form.Timer1.Interval = -5;  // the timer follows it after the next tick
    const uint64_t ticks = runtime.ticks();
    ASSERT_TRUE(waitUntil([&] { return runtime.ticks() >= ticks + 5; }));
    EXPECT_EQ(form.Timer1.Interval, -5);
    EXPECT_EQ(runtime.tickPeriodMs(), kShortestTickPeriodMs);
}

// Whether the process has the audio code mapped: the beep module, or the sound server's
// library.
bool audioCodeLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read /proc/self/maps";
        return false;
    }
    const QByteArray mapped = maps.readAll();
    const QString module = QFileInfo(playfield::qt::Beeper::defaultModulePath()).fileName();
    return mapped.contains("/" + module.toUtf8()) || mapped.contains("/libpulse.so");
}

// The audio output is looked up, and the audio code loaded, only once the first frame is
// painted, and it plays only while the timer runs. Without an audio server (and without
// --expect-audio-output) there is no output to follow the timer, and only the order of
// start-up is checked. Run alone: the check starts from a process without the audio code.
TEST(AudioStartTest, OpensAfterTheFirstFrameAndPlaysOnlyDuringAGame) {
    using State = playfield::qt::Beeper::State;
    ASSERT_FALSE(audioCodeLoaded()) << "an earlier test in this process loaded the audio code";
    QtRuntime runtime;
    game::Form1 form(runtime);
    runtime.attach(form);
    std::vector<State> atPaint;
    std::vector<bool> loadedAtPaint;
    struct Recorder : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                onPaint();
            }
            return false;
        }
    } recorder;
    recorder.onPaint = [&] {
        atPaint.push_back(runtime.audioState());
        loadedAtPaint.push_back(audioCodeLoaded());
    };
    runtime.window().installEventFilter(&recorder);
    ASSERT_TRUE(runtime.start());
    EXPECT_EQ(runtime.audioState(), State::NotOpen);
    EXPECT_FALSE(audioCodeLoaded());
    ASSERT_TRUE(waitUntil([&] {
        return runtime.audioState() != State::NotOpen && runtime.audioState() != State::Opening;
    }));
    ASSERT_FALSE(atPaint.empty());
    EXPECT_EQ(atPaint.front(), State::NotOpen);
    EXPECT_FALSE(loadedAtPaint.front());
    // Loaded once opened, audio server or not: the module was found.
    EXPECT_TRUE(audioCodeLoaded());

    const bool audio = runtime.hasAudioOutput();
    ASSERT_EQ(audio, qt_test::expectAudioOutput);
    if (!audio) {
        // No server to play on: every beep stays the system's, whatever the game does.
        EXPECT_EQ(runtime.audioState(), State::NoOutput);
        runtime.window().playButton().click();
        ASSERT_NE(form.Timer1.Interval, 0);
        EXPECT_FALSE(runtime.hasAudioOutput());
        return;
    }
    EXPECT_EQ(runtime.audioState(), State::Suspended);
    runtime.window().playButton().click();
    ASSERT_NE(form.Timer1.Interval, 0);
    EXPECT_EQ(runtime.audioState(), State::Playing);
    ASSERT_TRUE(waitUntil([&] { return runtime.ticks() >= 3; }));
    EXPECT_EQ(runtime.audioState(), State::Playing);

    // The third ball is lost at the next tick, which ends the game.
    form.state.ballNumber = 3;
    form.shpBall.Left = -1000;
    ASSERT_TRUE(waitUntil([&] { return form.Timer1.Interval == 0; }));
    ASSERT_TRUE(waitUntil([&] { return runtime.audioState() == State::Suspended; }, 2000));
    runtime.window().playButton().click();
    EXPECT_EQ(runtime.audioState(), State::Playing);
}

TEST_F(WindowTest, RunTimeErrorIsReportedAndEndsTheProgramWithFailure) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    form.shpBall.Top = std::numeric_limits<float>::infinity();  // the next move overflows
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], game::kOverflow);
    EXPECT_NE(finished.at(0).at(0).toInt(), 0);
    EXPECT_NE(runtime.exitStatus().value_or(0), 0);
    const uint64_t ticks = runtime.ticks();
    QTest::qWait(100);
    EXPECT_EQ(runtime.ticks(), ticks);
    EXPECT_EQ(finished.count(), 1);
}

// A form whose start-up shows the buttons, starts the timer and then raises a run-time error;
// it counts every other handler that runs.
class FailingStartUp final : public playfield::Form {
public:
    void Form_Load() override {
        cmdNewGame.Visible = true;
        cmdExit.Visible = true;
        Timer1.Interval = 1;
        throw playfield::RunTimeError(game::kOverflow);
    }
    void cmdNewGame_Click() override { ++handled; }
    void cmdExit_Click() override { ++handled; }
    void Form_KeyDown(int16_t /*KeyCode*/, int16_t /*Shift*/) override { ++handled; }
    void Form_KeyUp(int16_t /*KeyCode*/, int16_t /*Shift*/) override { ++handled; }
    void Timer1_Timer() override { ++handled; }

    int handled = 0;
};

// The program ends with status 1 before the event loop would run: the error is reported once,
// the window is never shown, and nothing the failed start-up left is delivered.
TEST(StartUpErrorTest, EndsTheProgramWithStatusOneBeforeTheWindowIsShown) {
    QtRuntime runtime;
    FailingStartUp form;
    std::vector<std::string> reported;
    runtime.setErrorReporter([&](const std::string& text) { reported.push_back(text); });
    QSignalSpy finished(&runtime, &QtRuntime::finished);
    runtime.attach(form);
    EXPECT_FALSE(runtime.start());
    EXPECT_EQ(runtime.exitStatus(), 1);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 1);
    EXPECT_EQ(reported, std::vector<std::string>{game::kOverflow});
    EXPECT_FALSE(runtime.window().isVisible());

    runtime.window().playButton().click();
    runtime.window().exitButton().click();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&runtime.window(), &key);
    QTest::qWait(50);  // time for ticks, were the timer running
    EXPECT_EQ(form.handled, 0);
    EXPECT_EQ(runtime.ticks(), 0u);
    EXPECT_EQ(runtime.tickPeriodMs(), 0.0);
    EXPECT_EQ(finished.count(), 1);
}

// When the report comes up, the screen behind it shows the field as the failing tick left
// it: here the serve after a lost ball has put the ball and the paddles back at their start
// places before the ball count overflows.
TEST_F(WindowTest, ReportShowsTheFieldAsTheErrorLeftIt) {
    QImage behindTheReport;
    QImage afresh;
    runtime.setErrorReporter([&](const std::string& /*text*/) {
        behindTheReport = onScreen();
        afresh = frame();
    });
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(form.cmdNewGame));
    form.shpPlayer1.Top = 500;
    ASSERT_TRUE(
        waitUntil([&] { return runtime.ticks() >= 20; }));  // the ball is far from its start
    form.state.ballNumber = std::numeric_limits<int16_t>::max();
    form.shpBall.Left = -1000;  // lost at the next tick
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    ASSERT_FALSE(behindTheReport.isNull());
    EXPECT_EQ(form.shpBall.Left, form.state.ballStartLeft);
    ASSERT_EQ(behindTheReport.size(), afresh.size());
    EXPECT_EQ(largestDifference(behindTheReport.convertToFormat(afresh.format()), afresh,
                                [](QPoint) { return false; })
                  .largest,
              0);
}

}  // namespace
