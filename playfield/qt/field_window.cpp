// SPDX-License-Identifier: MIT
#include "playfield/qt/field_window.h"

#include <algorithm>
#include <utility>
#include <variant>
#include <vector>

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include "playfield/layout.h"
#include "playfield/qt/key_codes.h"
#include "playfield/qt/qt_text.h"
#include "playfield/qt/scale_transform.h"

namespace playfield::qt {

namespace {

QColor toQColor(Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

// A pixel each side of an object's box holds its outline and its antialiased edge.
constexpr double kEdgeMargin = 1;

QRect withEdges(const QRectF& area) {
    return area.adjusted(-kEdgeMargin, -kEdgeMargin, kEdgeMargin, kEdgeMargin).toAlignedRect();
}

// The look is a thin solid outline stroked centred on the box's edge, the box then filled
// over it, so a wall under two pixels high still shows its white fill with only the outer
// half of its black outline. For a rectangle the same pixels come far cheaper from two
// fills: the box grown by half a device pixel on each side in the outline's colour, then the
// box itself. The ball is small, and its stroked outline is kept as it is.
void paintShape(QPainter& painter, const QTransform& toPixels, double halfDevicePixel,
                const QRegion& region, const LayoutRow& row, const Shape& shape) {
    if (!shape.Visible) {
        return;
    }
    const QRectF figure = box(shape);
    const QRectF inPixels = toPixels.mapRect(figure);
    if (!region.intersects(withEdges(inPixels))) {
        return;
    }
    if (row.kind == ObjectKind::Circle) {
        painter.setTransform(toPixels);
        QPen outline(toQColor(row.outline));
        outline.setCosmetic(true);  // a thin line whatever the scale
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(figure);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(row.fill));
        painter.drawEllipse(figure);
        painter.resetTransform();
        return;
    }
    painter.fillRect(
        inPixels.adjusted(-halfDevicePixel, -halfDevicePixel, halfDevicePixel, halfDevicePixel),
        toQColor(row.outline));
    painter.fillRect(inPixels, toQColor(row.fill));
}

// Whether an object is drawn as it was: same box, shown or not, and caption.
bool sameAsDrawn(const VisualObject& now, const std::string* caption, const VisualObject& drawn,
                 const std::string& drawnCaption) {
    return now.Left == drawn.Left && now.Top == drawn.Top && now.Width == drawn.Width &&
           now.Height == drawn.Height && now.Visible == drawn.Visible &&
           (caption == nullptr || *caption == drawnCaption);
}

// Where a caption's text goes in its label's box, in pixels: from the box's left edge,
// centred on its height. It may run past the box.
QRectF captionArea(const QRectF& labelBox, const QSizeF& text) {
    return {QPointF(labelBox.left(), labelBox.top() + (labelBox.height() - text.height()) / 2),
            text};
}

}  // namespace

FieldWindow::FieldWindow(const Form& form)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form),
      exitButton_(this),
      playButton_(this) {
    installFieldAccessibility();  // before anything asks Qt for the window's interface
    setWindowTitle(titleText());
    setFixedSize(clientSizePixels());
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window takes the keyboard only when no shown button can: see syncWithObjects.
    setFocusPolicy(Qt::NoFocus);
    for (QPushButton* button : {&exitButton_, &playButton_}) {
        button->setAutoDefault(true);      // Enter clicks the focused button, as Space does
        button->installEventFilter(this);  // see eventFilter: no arrows on a button
        button->hide();
    }
    describeButtons(playButton_, exitButton_);
    followTabOrder();
}

QPushButton& FieldWindow::widgetOf(const LayoutRow& row) {
    return std::get<CommandButton Form::*>(row.member) == &Form::cmdExit ? exitButton_
                                                                         : playButton_;
}

// The layout's tab order, by tabIndex. Of the objects in it only the buttons are widgets: the
// labels never take the focus, and so have no place in the window's focus chain. With the two
// buttons alone in it, Tab and Shift+Tab each move to the other one.
void FieldWindow::followTabOrder() {
    std::vector<std::pair<int, QWidget*>> order;
    for (const LayoutRow& row : kLayout) {
        if (row.kind == ObjectKind::CommandButton && row.tabIndex) {
            order.emplace_back(*row.tabIndex, &widgetOf(row));
        }
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    }
}

void FieldWindow::syncWithObjects() {
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const LayoutRow& row = kLayout[i];
        const VisualObject* object = nullptr;
        const std::string* caption = nullptr;
        const Label* label = nullptr;
        if (row.kind == ObjectKind::Label) {
            label = objectAt<Label>(form_, row);
            object = label;
            caption = &label->Caption;
        } else if (row.kind == ObjectKind::Rectangle || row.kind == ObjectKind::Circle) {
            object = objectAt<Shape>(form_, row);
        } else {
            continue;
        }
        Drawn& drawn = drawn_[i];
        if (drawn.known && sameAsDrawn(*object, caption, drawn.box, drawn.caption)) {
            continue;
        }
        const QRect area = paintedArea(i, *object, caption);
        update(drawn.area);  // an empty area asks for nothing
        update(area);
        drawn.known = true;
        drawn.box = *object;
        if (caption != nullptr) {
            drawn.caption = *caption;
        }
        drawn.area = area;
        if (label != nullptr) {
            speech_.labelChanged(*this, i, *label);
        }
    }
    // What came up on the field is spoken before the buttons come back and take the focus.
    speech_.announce(*this);
    syncButton(exitButton_, form_.cmdExit);
    syncButton(playButton_, form_.cmdNewGame);
    if (!buttonHoldsFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
}

QRect FieldWindow::paintedArea(std::size_t index, const VisualObject& object,
                               const std::string* caption) {
    if (!object.Visible || (caption != nullptr && caption->empty())) {
        return {};
    }
    QRectF area = scaleToPixels().mapRect(box(object));
    if (caption != nullptr) {
        area |= captionArea(area, captionText(index, *caption).size());
    }
    return withEdges(area);
}

const QStaticText& FieldWindow::captionText(std::size_t index, const std::string& caption) {
    LaidOutCaption& laidOut = captions_[index];
    if (!laidOut.known || laidOut.caption != caption) {
        laidOut.known = true;
        laidOut.caption = caption;
        laidOut.text = QStaticText(toQString(caption));
        laidOut.text.setTextFormat(Qt::PlainText);
        laidOut.text.prepare(QTransform(), font());
    }
    return laidOut.text;
}

// The text in its colour straight over the field: the label's background never shows.
// Drawn in pixels, so the font keeps its size.
void FieldWindow::paintLabel(QPainter& painter, const QTransform& toPixels, const QRegion& region,
                             std::size_t index, const Label& label) {
    if (!label.Visible || label.Caption.empty()) {
        return;
    }
    const QStaticText& text = captionText(index, label.Caption);
    const QRectF labelBox = toPixels.mapRect(box(label));
    const QRectF textArea = captionArea(labelBox, text.size());
    if (!region.intersects(withEdges(labelBox | textArea))) {
        return;
    }
    painter.setPen(toQColor(kLayout[index].outline));
    painter.drawStaticText(textArea.topLeft(), text);
}

void FieldWindow::syncButton(QPushButton& widget, const CommandButton& object) {
    const QString caption = toQString(object.Caption);
    if (widget.text() != caption) {
        widget.setText(caption);
    }
    const QRect place = scaleToPixels().mapRect(box(object)).toRect();
    if (widget.geometry() != place) {
        widget.setGeometry(place);
    }
    const bool appears = object.Visible && widget.isHidden();
    widget.setVisible(object.Visible);
    // Buttons that come back (start-up, game over) bring the keyboard to Play, so Enter
    // or Space starts a game.
    if (appears && &widget == &playButton_) {
        playButton_.setFocus(Qt::OtherFocusReason);
    }
}

bool FieldWindow::buttonHoldsFocus() const {
    const QWidget* focused = focusWidget();
    return (focused == &exitButton_ || focused == &playButton_) && !focused->isHidden();
}

// Everything is drawn from the objects as they are now; the painter is clipped to the region
// the event asks for, so the rest of the window keeps what it shows, and what lies wholly
// outside that region is not drawn at all.
void FieldWindow::paintEvent(QPaintEvent* event) {
    const QRegion& region = event->region();
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(kWindow.background));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QTransform toPixels = scaleToPixels();
    const double halfDevicePixel = 0.5 / devicePixelRatioF();
    // In the order of the layout data; the buttons are widgets and the timer has no look.
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        const LayoutRow& row = kLayout[i];
        switch (row.kind) {
            case ObjectKind::Rectangle:
            case ObjectKind::Circle:
                paintShape(painter, toPixels, halfDevicePixel, region, row,
                           *objectAt<Shape>(form_, row));
                break;
            case ObjectKind::Label:
                paintLabel(painter, toPixels, region, i, *objectAt<Label>(form_, row));
                break;
            case ObjectKind::CommandButton:
            case ObjectKind::Timer:
                break;
        }
    }
    if (!painted_) {
        painted_ = true;
        emit firstFramePainted();
    }
}

// A focused button takes no arrow key. Qt's buttons move the focus on the arrows, so a
// player still steering when a game ends would land on Exit, and Enter would then quit
// instead of playing again. Tab and Shift+Tab still move the focus; the arrows stop here
// and reach neither the button nor the game.
bool FieldWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Left:
            case Qt::Key_Right:
                event->accept();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A key reaches the game only while no shown button holds the focus. A focused button
// passes on the keys it does not use (letters, Escape, ...); they stop here, told as keys on
// the button.
void FieldWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const int16_t keyCode =
        virtualKeyCode(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    const int16_t shift = shiftBits(event->modifiers());
    if (buttonHoldsFocus()) {
        if (!event->isAutoRepeat()) {
            emit keyOnButton(keyCode, shift);
        }
        return;
    }
    heldKeys_.pressed(keyCode, shift);
    emit keyDown(keyCode, shift);
}

// Auto-repeat arrives as release and press pairs; only the real release stops the paddle.
void FieldWindow::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (buttonHoldsFocus() || event->isAutoRepeat()) {
        return;
    }
    const int16_t keyCode =
        virtualKeyCode(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
    heldKeys_.released(keyCode);
    emit keyUp(keyCode, shiftBits(event->modifiers()));
}

// Another window activated, or this one minimised or hidden: the releases of the keys held
// now go to whatever has the keyboard, and the paddle would run on with no key held.
void FieldWindow::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::ActivationChange && !isActiveWindow()) ||
        (event->type() == QEvent::WindowStateChange && isMinimized())) {
        releaseHeldKeys();
    }
    // A new font (the desktop's, say) lays the captions out anew, and the labels' text covers
    // other places, which a change of caption must repaint.
    if (event->type() == QEvent::FontChange) {
        captions_ = {};
        for (std::size_t i = 0; i < kLayout.size(); ++i) {
            if (kLayout[i].kind == ObjectKind::Label && drawn_[i].known) {
                drawn_[i].area = paintedArea(i, drawn_[i].box, &drawn_[i].caption);
            }
        }
        update();
    }
    QWidget::changeEvent(event);
}

void FieldWindow::hideEvent(QHideEvent* event) {
    releaseHeldKeys();
    QWidget::hideEvent(event);
}

void FieldWindow::releaseHeldKeys() {
    for (const HeldKeys::Key& held : heldKeys_.releaseAll()) {
        emit keyUp(held.keyCode, held.shift);
    }
}

void FieldWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closeRequested();
}

}  // namespace playfield::qt
