/*
 * Puts a PNG export on a pane's context menu and carries it out. The menu action's lambda calls
 * export_png, which asks the chooser for a save name, grabs the pane as a pixmap and writes it
 * through a QSaveFile. Only after a successful write is the name passed to chooser.remember and
 * status called. A failure shows a message box instead.
 */
#include "paneexport.hpp"

#include <QAction>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>
#include <string>

#include "filechooser.hpp"
#include "prompts.hpp"
#include "qtstrings.hpp"

void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker,
                    std::function<void(std::string_view)> status)
{
    auto* item = new QAction(QStringLiteral("Export as PNG..."), &pane);
    item->setObjectName(QStringLiteral("export_png"));
    pane.addAction(item);
    // Without ActionsContextMenu the added action would not appear on a right click.
    pane.setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(item, &QAction::triggered, &pane,
                     [&pane, &chooser, &asker, status = std::move(status)] {
                         export_png(pane, chooser, asker, status);
                     });
}

void export_png(QWidget& pane, filechooser& chooser, prompts& asker,
                const std::function<void(std::string_view)>& status)
{
    std::string name = "*.png";
    if (!chooser.choose(&pane, filedialogkind::save, filechooser::exports, name)) return;
    // Written whole or not at all: a failed write keeps the file that was there.
    QSaveFile file(qt_text(name));
    const QPixmap picture = pane.grab();
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        asker.message(&pane, QStringLiteral("Export as PNG"),
                      QStringLiteral("Could not write %1: %2").arg(qt_text(name), file.errorString()),
                      boxicon::exclamation, boxbuttons::ok);
        return;
    }
    chooser.remember(filechooser::exports, name);
    status("Picture written to " + name);
}
