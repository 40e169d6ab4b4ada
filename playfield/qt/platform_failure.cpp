// SPDX-License-Identifier: MIT
#include "playfield/qt/platform_failure.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "playfield/qt/program.h"
#include "playfield/qt/qt_text.h"

namespace playfield::qt {

namespace {

// One platform Qt tried: whether its plugin was found, and why it did not open.
struct Attempt {
    QString platform;
    bool found;
    QStringList reasons;
};

bool aboutTheDisplay(const QString& reason) {
    return reason.contains(QLatin1String("could not connect to display")) ||  // X11
           reason.contains(QLatin1String("wl_display"));                      // Wayland
}

bool noDisplayFor(const Attempt& attempt) {
    return attempt.found && !attempt.reasons.isEmpty() &&
           std::all_of(attempt.reasons.begin(), attempt.reasons.end(), aboutTheDisplay);
}

// Warnings and errors explain a failure; the runtime directory's warning comes wherever
// XDG_RUNTIME_DIR is not set and explains nothing about the platform.
bool isReason(const QtMessage& message) {
    return (message.type == QtWarningMsg || message.type == QtCriticalMsg) &&
           !message.text.startsWith(QLatin1String("QStandardPaths:"));
}

QString firstLine(const QString& text) {
    return text.section(QLatin1Char('\n'), 0, 0).simplified();
}

// What Qt said while it tried, read as the platforms it gave up on, in order, and the
// reasons it gave after the last of them.
struct Heard {
    std::vector<Attempt> attempts;
    QStringList pending;
};

Heard hear(const std::vector<QtMessage>& said) {
    static const QRegularExpression notFound(
        QStringLiteral(R"re(^Could not find the Qt platform plugin "([^"]*)")re"));
    static const QRegularExpression notLoaded(
        QStringLiteral(R"re(^Could not load the Qt platform plugin "([^"]*)")re"));
    Heard heard;
    for (const QtMessage& message : said) {
        if (const auto missing = notFound.match(message.text); missing.hasMatch()) {
            heard.attempts.push_back({missing.captured(1), false, {firstLine(message.text)}});
            heard.pending.clear();
        } else if (const auto refused = notLoaded.match(message.text); refused.hasMatch()) {
            heard.attempts.push_back({refused.captured(1), true, heard.pending});
            heard.pending.clear();
        } else if (isReason(message)) {
            heard.pending << firstLine(message.text);
        }
    }
    return heard;
}

// The line's summary, and the details that follow it in brackets.
struct Why {
    QString summary;
    QStringList details;
};

// No platform plugin opened: the summary names the first that failed for another reason than
// an unreachable display, the details give each one's reasons and, where a plugin was not
// found, those there are.
Why noPlatformOpened(const std::vector<Attempt>& attempts, const QString& fatal) {
    static const QRegularExpression available(
        QStringLiteral(R"(Available platform plugins are: ([^\n]*)\.)"));
    Why why;
    const auto failed = std::find_if_not(attempts.begin(), attempts.end(), noDisplayFor);
    if (failed == attempts.end()) {
        why.summary = QStringLiteral("no display could be reached");
    } else if (failed->found) {
        why.summary =
            QStringLiteral("the platform \"%1\" could not be opened").arg(failed->platform);
    } else {
        why.summary = QStringLiteral("there is no platform plugin \"%1\"").arg(failed->platform);
    }
    bool someNotFound = false;
    for (const Attempt& attempt : attempts) {
        someNotFound = someNotFound || !attempt.found;
        const QString reasons = attempt.reasons.isEmpty()
                                    ? QStringLiteral("Qt gave no reason")
                                    : attempt.reasons.join(QLatin1String("; "));
        why.details << (attempt.found ? attempt.platform + QLatin1String(": ") + reasons : reasons);
    }
    if (const auto match = available.match(fatal); someNotFound && match.hasMatch()) {
        why.details << QLatin1String("available: ") + match.captured(1);
    }
    return why;
}

// The platform opened but has no screen (Qt had no last word), or Qt gave up on it for a
// reason of its own.
Why platformFailed(const QString& platform, const QStringList& pending,
                   const std::optional<QString>& fatal) {
    const QString which = platform.isEmpty() ? QStringLiteral("the platform")
                                             : QStringLiteral("the platform \"%1\"").arg(platform);
    Why why{which + (fatal.has_value() ? QLatin1String(" could not be opened")
                                       : QLatin1String(" has no screen")),
            pending};
    if (fatal.has_value()) {
        why.details << firstLine(*fatal);
    }
    return why;
}

}  // namespace

std::string cannotOpenWindow(const std::vector<QtMessage>& said,
                             const std::optional<QString>& fatal, const QString& platform) {
    const Heard heard = hear(said);
    const bool noPlugin = fatal.has_value() && !heard.attempts.empty() &&
                          fatal->startsWith(QLatin1String("This application failed to start"));
    const Why why = noPlugin ? noPlatformOpened(heard.attempts, *fatal)
                             : platformFailed(platform, heard.pending, fatal);
    QString line =
        toQString(kMessagePrefix) + QLatin1String("cannot open a window: ") + why.summary;
    if (!why.details.isEmpty()) {
        line += QLatin1String(" (") + why.details.join(QLatin1String("; ")) + QLatin1Char(')');
    }
    return line.toStdString();
}

}  // namespace playfield::qt
