// SPDX-License-Identifier: MIT
// The one line that replaces Qt's messages when no window can be opened, from messages as
// Qt 6 writes them: it names the platform and keeps Qt's reason, and says that no display
// could be reached only when that is the reason.
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "playfield/qt/platform_failure.h"
#include "tests/table_rows.h"

namespace {

using playfield::qt::QtMessage;
using zovi_test::kRowName;
using zovi_test::PrintTo;

// Stands in for the fatal text in the rows where no plugin could be started. Its line breaks give
// the one-line check something to catch, and its last sentence is the source of the "available:
// offscreen, xcb, wayland" that some rows expect.
const QString kNoPlugin = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. "
    "Reinstalling the application may fix this problem.\n\n"
    "Available platform plugins are: offscreen, xcb, wayland.\n");

QtMessage warning(const char* category, const char* text) {
    return {QtWarningMsg, category, QString::fromUtf8(text)};
}
// The category is empty here, so the "wayland: " expected before such a message has to come from
// something else, such as the notLoaded line after it or the platform list.
QtMessage critical(const char* text) {
    return {QtCriticalMsg, "", QString::fromUtf8(text)};
}
// The raw strings keep the quotes Qt puts round the name: "bogus" gives Could not find the Qt
// platform plugin "bogus" in "". The joined string is a temporary, but it lives until warning()
// has returned, and by then fromUtf8 has made its own copy.
QtMessage notFound(const char* platform) {
    return warning("qt.qpa.plugin", (R"(Could not find the Qt platform plugin ")" +
                                     std::string(platform) + R"(" in "")")
                                        .c_str());
}
// Built by hand because this message is of info level, while warning() fixes the level at
// QtWarningMsg.
QtMessage notLoaded(const char* platform) {
    return {QtInfoMsg, "qt.qpa.plugin",
            QStringLiteral("Could not load the Qt platform plugin \"%1\" in \"\" even though it "
                           "was found.")
                .arg(QString::fromUtf8(platform))};
}

struct FailureCase {
    const char* name;
    // Order matters: in the rows below, a platform's own reason stands before its notLoaded line.
    std::vector<QtMessage> said;
    // Empty when Qt gave no fatal message; the one row without it expects "has no screen" instead
    // of "could not be opened".
    std::optional<QString> fatal;
    // One platform, or several separated by semicolons, as in "wayland;xcb".
    QString platform;
    // Pieces that must each occur somewhere in the line; their order is not checked.
    std::vector<std::string> says;
    std::vector<std::string> saysNot;
};

class CannotOpenWindow : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CannotOpenWindow, OneLineNamingThePlatformWithQtsReason) {
    const FailureCase& c = GetParam();
    const std::string line = playfield::qt::cannotOpenWindow(c.said, c.fatal, c.platform);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(line.rfind("zovi: cannot open a window: ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    for (const std::string& text : c.says) {
        EXPECT_NE(line.find(text), std::string::npos) << "no " << text << " in " << line;
    }
    for (const std::string& text : c.saysNot) {
        EXPECT_EQ(line.find(text), std::string::npos) << text << " in " << line;
    }
}

// A std::string rather than a char array, so that a row can append the expected reason with +.
const std::string kNoDisplay = "no display could be reached";

// The rows cover the choice of wording. With "bogus;xcb" one platform has no plugin and the other
// no display, so the line must not blame the display alone. The xcb message ending in a space must
// come out as "display)", with the space trimmed. When a platform gives up with its own fatal
// text, that text is the reason and the earlier XDG_RUNTIME_DIR warning stays out; with no fatal
// text, the two warnings are joined by "; ".
INSTANTIATE_TEST_SUITE_P(
    StartUp, CannotOpenWindow,
    ::testing::Values(
        FailureCase{"NoSuchPlugin",
                    {notFound("bogus")},
                    kNoPlugin,
                    "bogus",
                    {"there is no platform plugin \"bogus\"",
                     "Could not find the Qt platform plugin \"bogus\"",
                     "available: offscreen, xcb, wayland"},
                    {kNoDisplay}},
        FailureCase{
            "NoX11Display",
            {warning("qt.qpa.xcb", "could not connect to display :65000"), notLoaded("xcb")},
            kNoPlugin,
            "xcb",
            {kNoDisplay + " (xcb: could not connect to display :65000)"},
            {"available", "Reinstalling"}},
        FailureCase{"NoDisplayOnEitherPlatform",
                    {critical("Failed to create wl_display (No such file or directory)"),
                     notLoaded("wayland"), warning("qt.qpa.xcb", "could not connect to display "),
                     notLoaded("xcb")},
                    kNoPlugin,
                    "wayland;xcb",
                    {kNoDisplay, "wayland: Failed to create wl_display",
                     "xcb: could not connect to display)"},
                    {}},
        FailureCase{"NoSuchPluginBeforeNoDisplay",
                    {notFound("bogus"), warning("qt.qpa.xcb", "could not connect to display "),
                     notLoaded("xcb")},
                    kNoPlugin,
                    "bogus;xcb",
                    {"there is no platform plugin \"bogus\"", "xcb: could not connect to display",
                     "available: "},
                    {kNoDisplay}},
        FailureCase{"PluginThatDoesNotLoad",
                    {warning("qt.qpa.plugin",
                             "xcb-cursor0 or libxcb-cursor0 is needed to load the Qt xcb platform "
                             "plugin."),
                     notLoaded("xcb")},
                    kNoPlugin,
                    "xcb",
                    {"the platform \"xcb\" could not be opened (xcb: xcb-cursor0 or libxcb-cursor0 "
                     "is needed"},
                    {kNoDisplay}},
        FailureCase{"PlatformThatGivesUp",
                    {warning("",
                             "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to "
                             "'/tmp/runtime-root'")},
                    QStringLiteral("Could not find DRM device!"),
                    "eglfs",
                    {"the platform \"eglfs\" could not be opened (Could not find DRM device!)"},
                    {kNoDisplay, "XDG_RUNTIME_DIR"}},
        FailureCase{"PlatformWithNoScreen",
                    {warning("", "Unable to figure out framebuffer device. Specify it manually."),
                     warning("", "linuxfb: Failed to initialize screen")},
                    std::nullopt,
                    "linuxfb",
                    {"the platform \"linuxfb\" has no screen (Unable to figure out framebuffer "
                     "device. Specify it manually.; linuxfb: Failed to initialize screen)"},
                    {kNoDisplay}}),
    kRowName);

}  // namespace
