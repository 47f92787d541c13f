#include "panes/cachedpane.hpp"

#include <QPaintEngine>
#include <QPainter>

cachedpane::cachedpane(std::function<const feedforward*()> source, QWidget* parent)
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
    pace_.request(*this);
}

bool cachedpane::shape_changed(const netactivations& copy, int line)
{
    shapekey key{copy.sizes(), width(), height(), line};
    if (key == laidout_) return false;
    laidout_ = std::move(key);
    return true;
}

void cachedpane::paintEvent(QPaintEvent*)
{
    // What is painted on may be a picture at another ratio than the screen's
    // (an export at twice the size): the image is drawn for it. The painter's
    // device is the pane even then; its engine's is the picture.
    QPainter target(this);
    const QPaintDevice* painted =
        target.paintEngine() ? target.paintEngine()->paintDevice() : nullptr;
    const qreal ratio = painted ? painted->devicePixelRatioF() : devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const bool drawing =
        stale_ || image_.size() != pixels || image_.devicePixelRatio() != ratio;
    if (drawing) {
        pace_.start();
        if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(palette().window().color());
        QPainter p(&image_);
        p.setFont(font());
        if (const feedforward* net = source_ ? source_() : nullptr)
            copy_.assign(*net);
        else
            copy_ = netactivations();
        if (copy_.empty()) {
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No network"));
            laidout_ = shapekey();
            forget();
        } else
            draw(p, copy_);
        stale_ = false;
        ++drawings_;
    }
    target.drawImage(QPoint(0, 0), image_);
    // The picture's paint counts with its drawing.
    if (drawing) pace_.finish();
}
