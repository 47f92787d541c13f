#include "window/windowtitle.hpp"

#include <QFileInfo>
#include <QWidget>

#include "forms/qtstrings.hpp"
#include "forms/templates.hpp"
#include "session/session.hpp"

void show_window_title(QWidget& window, const session& work)
{
    const QString path = qt_text(work.network_file());
    const QString caption = qt_text(allin.caption);
    window.setWindowFilePath(path);
    window.setWindowTitle(path.isEmpty() ? caption + QStringLiteral("[*]")
                                         : QFileInfo(path).fileName() +
                                               QStringLiteral("[*] \u2014 ") + caption);
    window.setWindowModified(work.network() && work.changed());
}
