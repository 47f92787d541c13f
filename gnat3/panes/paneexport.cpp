#include "panes/paneexport.hpp"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"

QByteArray pane_png(QWidget& pane)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!pane.grab().save(&buffer, "PNG")) return {};
    return bytes;
}

void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker, exportwriter write,
                    std::function<void(const QString&)> status)
{
    auto* item = new QAction(QStringLiteral("Export as PNG..."), &pane);
    pane.addAction(item);
    pane.setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(item, &QAction::triggered, &pane,
                     [&pane, &chooser, &asker, write = std::move(write), status = std::move(status)] {
                         std::string name = "*.png";
                         if (!chooser.choose(&pane, filedialogkind::save, filechooser::log,
                                             QStringLiteral("Export as PNG"), name))
                             return;
                         const QByteArray png = pane_png(pane);
                         const QString caption = QStringLiteral("Export as PNG");
                         if (png.isEmpty()) {
                             asker.message(&pane, caption,
                                           QStringLiteral("Could not make the picture"),
                                           boxicon::stop, boxbuttons::ok);
                             return;
                         }
                         if (!write(caption, name, std::string_view(png.constData(), png.size())))
                             return;
                         if (status)
                             status(QStringLiteral("Picture written to ") +
                                    QDir::toNativeSeparators(qt_text(name)));
                     });
}
