#include "windowtitle.hpp"

#include <QFileInfo>
#include <QWidget>

#include "qtstrings.hpp"
#include "session.hpp"
#include "templates.hpp"

namespace {

// The network's file, or nothing while it has none: a name still holding a
// wildcard is the file dialog's pattern, not a file.
QString network_file(const session& work)
{
    const std::string& name = work.netfilename();
    if (!work.network() || name.empty() || name.find_first_of("*?") != std::string::npos) return {};
    return qt_text(name);
}

} // namespace

void show_window_title(QWidget& window, const session& work)
{
    const QString path = network_file(work);
    const QString caption = qt_text(allin.caption);
    window.setWindowFilePath(path);
    window.setWindowTitle(path.isEmpty() ? caption + QStringLiteral("[*]")
                                         : QFileInfo(path).fileName() +
                                               QStringLiteral("[*] \u2014 ") + caption);
    window.setWindowModified(work.network() && work.changed());
}
