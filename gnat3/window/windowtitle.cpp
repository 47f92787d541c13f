#include "window/windowtitle.hpp"

#include <QFileInfo>
#include <QWidget>

#include "forms/qtstrings.hpp"
#include "forms/templates.hpp"
#include "training/newnetwork.hpp"
#include "session/layertransfers.hpp"
#include "session/session.hpp"

void show_window_title(QWidget& window, const session& work)
{
    const QString path = qt_text(work.network_file());
    QString caption = qt_text(allin.caption);
    // A deeper network names its shape, which the layer counts cannot show
    // whole; the three-layer network's title stays as it always was.
    if (const feedforward* net = work.network(); net && !work.three_layer())
        caption += QStringLiteral(" ") + qt_text(sizes_text(network_sizes(*net)));
    window.setWindowFilePath(path);
    window.setWindowTitle(path.isEmpty() ? caption + QStringLiteral("[*]")
                                         : QFileInfo(path).fileName() +
                                               QStringLiteral("[*] \u2014 ") + caption);
    window.setWindowModified(work.network() && work.changed());
}
