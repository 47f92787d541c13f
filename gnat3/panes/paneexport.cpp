#include "panes/paneexport.hpp"

#include <QAction>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <string>

#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"

bool save_pane_png(QWidget& pane, const QString& path) { return pane.grab().save(path, "PNG"); }

void add_png_export(QWidget& pane, filechooser& chooser, prompts& asker,
                    std::function<void(const QString&)> status)
{
    auto* item = new QAction(QStringLiteral("Export as PNG..."), &pane);
    pane.addAction(item);
    pane.setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(
        item, &QAction::triggered, &pane, [&pane, &chooser, &asker, status = std::move(status)] {
            std::string name = "*.png";
            if (!chooser.choose(&pane, filedialogkind::save, filechooser::log, name)) return;
            const QString path = qt_text(name);
            if (save_pane_png(pane, path)) {
                if (status) status(QStringLiteral("Picture written to ") + QDir::toNativeSeparators(path));
                return;
            }
            asker.message(&pane, QStringLiteral("Export as PNG"),
                          QStringLiteral("Could not write ") + QDir::toNativeSeparators(path),
                          boxicon::stop, boxbuttons::ok);
        });
}
