#include "panes/paneexport.hpp"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"

QByteArray pane_png(QWidget& pane, int scale)
{
    // As grab() draws it, at the ratio asked for: text and lines are drawn
    // at that size, not enlarged from the screen's pixels.
    const qreal ratio = pane.devicePixelRatioF() * scale;
    QPixmap picture(pane.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    pane.render(&picture, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) return {};
    return bytes;
}

namespace {

// One export item: its text, the file dialog's title and the caption of its
// boxes, and the picture's scale.
struct pngexport {
    const char* item;
    const char* title;
    int scale;
};

constexpr pngexport png_exports[] = {
    {"Export as PNG...", "Export as PNG", 1},
    {"Export as PNG (twice the size)...", "Export as PNG (twice the size)", 2},
};

// The pane to a PNG file the user names, as the item asks.
void export_png(QWidget& pane, filechooser& chooser, prompts& asker, const exportwriter& write,
                const std::function<void(const QString&)>& status, const pngexport& kind)
{
    const QString caption = QString::fromLatin1(kind.title);
    std::string name = "*.png";
    if (!chooser.choose(&pane, filedialogkind::save, filechooser::log, caption, name)) return;
    const QByteArray png = pane_png(pane, kind.scale);
    if (png.isEmpty()) {
        asker.message(&pane, caption, QStringLiteral("Could not make the picture"), boxicon::stop,
                      boxbuttons::ok);
        return;
    }
    if (!write(caption, name, std::string_view(png.constData(), png.size()))) return;
    if (status)
        status(QStringLiteral("Picture written to ") + QDir::toNativeSeparators(qt_text(name)));
}

} // namespace

void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker, exportwriter write,
                    std::function<void(const QString&)> status)
{
    pane.setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const pngexport& kind : png_exports) {
        auto* item = new QAction(QString::fromLatin1(kind.item), &pane);
        pane.addAction(item);
        QObject::connect(item, &QAction::triggered, &pane,
                         [&pane, &chooser, &asker, write, status, kind] {
                             export_png(pane, chooser, asker, write, status, kind);
                         });
    }
}
