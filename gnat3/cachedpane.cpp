/*
 * Keeps a drawing of the source's network in an offscreen image: refresh with a new stamp marks it
 * stale, and each paint redraws only when stale or resized, otherwise just copying the image.
 */
#include "cachedpane.hpp"

#include <QPainter>

cachedpane::cachedpane(std::function<const backpropnet*()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void cachedpane::refresh(std::uint64_t stamp)
{
    if (stamp == stamp_) return;
    stamp_ = stamp;
    invalidate();
}

void cachedpane::invalidate()
{
    stale_ = true;
    if (isVisible()) update();
}

void cachedpane::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // A changed widget size or screen ratio also redraws, since the image must match the device
    // pixels exactly.
    if (stale_ || image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(palette().window().color());
        QPainter p(&image_);
        p.setFont(font());
        draw(p, source_ ? source_() : nullptr);
        stale_ = false;
        ++drawings_;
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), image_);
}
