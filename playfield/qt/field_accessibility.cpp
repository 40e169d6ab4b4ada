// SPDX-License-Identifier: MIT
#include "playfield/qt/field_accessibility.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLatin1String>
#include <QPointer>
#include <QPushButton>

#include "playfield/qt/qt_text.h"
#include "playfield/qt/scale_transform.h"

namespace playfield::qt {

namespace {

const Label& labelOf(const FieldView& view, std::size_t row) {
    return *objectAt<Label>(view.form(), kLayout[row]);
}

// A part of the field that is no widget: a child of the window's interface, valid while the
// window lives.
class FieldPart : public QAccessibleInterface {
public:
    FieldPart(QWidget& window, const FieldView& view) : window_(&window), view_(view) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_->windowHandle(); }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

protected:
    const FieldView& field() const { return view_; }
    const QWidget& widget() const { return *window_; }

private:
    QPointer<QWidget> window_;
    const FieldView& view_;  // the window, as its interface reads it
};

// A painted label: named by what it says, showing while it is drawn.
class LabelAccessible final : public FieldPart {
public:
    LabelAccessible(QWidget& window, const FieldView& view, std::size_t row)
        : FieldPart(window, view), row_(row) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? spokenText(labelOf(field(), row_)) : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !isShown(labelOf(field(), row_));
        return state;
    }
    // The label's box on the screen.
    QRect rect() const override {
        const Label& label = labelOf(field(), row_);
        const QRect area = scaleToPixels().mapRect(box(label)).toAlignedRect();
        return {widget().mapToGlobal(area.topLeft()), area.size()};
    }

private:
    std::size_t row_;
};

// The notification that speaks the labels: named by the last announcement, and showing from
// the first one on. It has no place of its own on the field.
class AnnouncementAccessible final : public FieldPart {
public:
    using FieldPart::FieldPart;

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? field().speech().announcement() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = field().speech().announcement().isEmpty();
        return state;
    }
    QRect rect() const override { return {}; }
};

// The game's window: a frame named by its title. Its children are the labels in reading
// order, the buttons (the widget's own children), and last the notification. The cache
// holds the parts; they go with the window's interface, which goes with the window.
class FieldAccessible final : public QAccessibleWidget {
public:
    FieldAccessible(QWidget& window, const FieldView& view)
        : QAccessibleWidget(&window, QAccessible::Window) {
        for (std::size_t i = 0; i < kLabelCount; ++i) {
            labels_[i] = QAccessible::registerAccessibleInterface(
                new LabelAccessible(window, view, kLabelRows[i]));
        }
        announcement_ =
            QAccessible::registerAccessibleInterface(new AnnouncementAccessible(window, view));
    }
    ~FieldAccessible() override {
        for (const QAccessible::Id id : labels_) {
            QAccessible::deleteAccessibleInterface(id);
        }
        QAccessible::deleteAccessibleInterface(announcement_);
    }
    FieldAccessible(const FieldAccessible&) = delete;
    FieldAccessible& operator=(const FieldAccessible&) = delete;

    int childCount() const override {
        return static_cast<int>(kLabelCount) + QAccessibleWidget::childCount() + 1;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        const auto labels = static_cast<int>(kLabelCount);
        if (index < labels) {
            return QAccessible::accessibleInterface(labels_[static_cast<std::size_t>(index)]);
        }
        if (index == childCount() - 1) {
            return QAccessible::accessibleInterface(announcement_);
        }
        return QAccessibleWidget::child(index - labels);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        const auto labels = static_cast<int>(kLabelCount);
        for (int i = 0; i < labels; ++i) {
            if (child == QAccessible::accessibleInterface(labels_[static_cast<std::size_t>(i)])) {
                return i;
            }
        }
        if (child == QAccessible::accessibleInterface(announcement_)) {
            return childCount() - 1;
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : labels + widgetIndex;
    }

    QAccessibleInterface* label(std::size_t row) const {
        const auto* const at = std::find(kLabelRows.begin(), kLabelRows.end(), row);
        return QAccessible::accessibleInterface(
            labels_[static_cast<std::size_t>(at - kLabelRows.begin())]);
    }
    QAccessibleInterface* announcement() const {
        return QAccessible::accessibleInterface(announcement_);
    }

private:
    std::array<QAccessible::Id, kLabelCount> labels_{};
    QAccessible::Id announcement_ = 0;
};

QAccessibleInterface* fieldAccessibleFor(const QString& /*className*/, QObject* object) {
    auto* const window = qobject_cast<QWidget*>(object);
    const auto* const view = dynamic_cast<const FieldView*>(object);
    if (window == nullptr || view == nullptr) {
        return nullptr;
    }
    return new FieldAccessible(*window, *view);
}

// The window's interface as the factory made it; nullptr should another have been made.
FieldAccessible* fieldAccessible(QWidget& window) {
    return dynamic_cast<FieldAccessible*>(QAccessible::queryAccessibleInterface(&window));
}

void send(QAccessibleInterface* part, QAccessible::Event type) {
    QAccessibleEvent event(part, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void installFieldAccessibility() {
    QAccessible::installFactory(fieldAccessibleFor);  // once: Qt ignores a second time
}

QString spokenText(const Label& label) {
    return toQString(playfield::spokenText(label.Caption));
}

void describeButtons(QPushButton& play, QPushButton& exit) {
    play.setAccessibleDescription(toQString(kPlayDescription));
    exit.setAccessibleDescription(toQString(kExitDescription));
}

void LabelSpeech::labelChanged(QWidget& window, std::size_t row, const Label& label) {
    const bool listening = window.isVisible() && QAccessible::isActive();
    const playfield::LabelSpeech::Change change = speech_.labelChanged(row, label, listening);
    if ((!change.renamed && !change.shownChanged) || !listening) {
        return;
    }
    FieldAccessible* const field = fieldAccessible(window);
    if (field == nullptr) {
        return;
    }
    // A reader that caches names learns of the new one first.
    if (change.renamed) {
        send(field->label(row), QAccessible::NameChanged);
    }
    if (change.shownChanged) {
        send(field->label(row),
             speech_.told(row).shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    }
}

void LabelSpeech::say(QWidget& window, std::string_view words) {
    speech_.say(words, window.isVisible() && QAccessible::isActive());
}

void LabelSpeech::announce(QWidget& window) {
    const std::optional<std::string> text = speech_.announce();
    if (!text) {
        return;
    }
    FieldAccessible* const field = fieldAccessible(window);
    if (field == nullptr) {
        return;
    }
    // Shown again with its new name: the reader speaks the notification's role and name.
    QAccessibleInterface* const notification = field->announcement();
    if (!announcement_.isEmpty()) {
        send(notification, QAccessible::ObjectHide);
    }
    announcement_ = toQString(*text);
    send(notification, QAccessible::NameChanged);
    send(notification, QAccessible::ObjectShow);
}

}  // namespace playfield::qt
