#include "panes/cachedpane.hpp"

#include <QPaintEngine>
#include <QPainter>
#include <QTimer>

namespace {

constexpr std::int64_t cost_share = 9; // waiting time per drawing time

} // namespace

cachedpane::cachedpane(std::function<const feedforward*()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_.start();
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
    if (!isVisible()) return;
    const std::int64_t wait = next_ - clock_.nsecsElapsed();
    if (wait <= 0) {
        update();
    } else if (!waiting_) {
        waiting_ = true;
        QTimer::singleShot(static_cast<int>(wait / 1'000'000) + 1, this, [this] {
            waiting_ = false;
            if (stale_ && isVisible()) update();
        });
    }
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
    if (stale_ || image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        const std::int64_t start = clock_.nsecsElapsed();
        if (image_.size() != pixels) image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio);
        image_.fill(palette().window().color());
        QPainter p(&image_);
        p.setFont(font());
        if (const feedforward* net = source_ ? source_() : nullptr)
            copy_.assign(*net);
        else
            copy_ = netactivations();
        if (copy_.empty())
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No network"));
        else
            draw(p, copy_);
        stale_ = false;
        ++drawings_;
        const std::int64_t end = clock_.nsecsElapsed();
        next_ = end + cost_share * (end - start);
    }
    target.drawImage(QPoint(0, 0), image_);
}
