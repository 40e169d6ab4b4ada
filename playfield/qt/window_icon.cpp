// SPDX-License-Identifier: MIT
#include "playfield/qt/window_icon.h"

#include <cstdint>
#include <iterator>

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace playfield::qt {

namespace {

struct IconImage {
    int width;
    int height;
    const uint32_t* pixels;
};

#include "window_icon_pixels.inc"

// Like the SVG engine, it names no sizes of its own, so a window manager is offered the
// platform's usual ones; each comes from the drawn image of its size, or else the nearest
// larger one (the largest, failing that) scaled down smoothly. A window icon is only ever
// shown in its normal mode, which every mode gets.
class DrawnIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const QSize wanted = actualSize(size, QIcon::Normal, QIcon::Off);
        if (wanted.isEmpty()) {
            return {};
        }
        const IconImage* chosen = &kIconImages[std::size(kIconImages) - 1];
        for (const IconImage& image : kIconImages) {
            if (image.width >= wanted.width() && image.height >= wanted.height()) {
                chosen = &image;
                break;
            }
        }
        // Read in place, then copied into the pixmap.
        const QImage image(reinterpret_cast<const uchar*>(chosen->pixels), chosen->width,
                           chosen->height, QImage::Format_ARGB32_Premultiplied);
        if (image.size() == wanted) {
            return QPixmap::fromImage(image);
        }
        return QPixmap::fromImage(
            image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    // The drawn images' shape fitted into `size`, as the SVG engine fits the SVG's size.
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const IconImage& largest = kIconImages[std::size(kIconImages) - 1];
        return QSize(largest.width, largest.height).scaled(size, Qt::KeepAspectRatio);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("drawn"); }
    QIconEngine* clone() const override { return new DrawnIconEngine; }
};

}  // namespace

QIcon windowIcon() {
    return QIcon(new DrawnIconEngine);
}

}  // namespace playfield::qt
