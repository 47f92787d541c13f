/*
 * Keeps one folder per kind of file to start file dialogs in, and accepts a drag only when it
 * carries exactly one local file, returned as an absolute path.
 */
#include "filechooser.hpp"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "qtstrings.hpp"

bool filechooser::choose(QWidget* owner, filedialogkind dialog, kind k, std::string& name)
{
    const std::string& folder = folders_[k];
    // Only a bare name like *.dat is put in the remembered folder; a name with a path of its own
    // is used as given.
    const bool bare = QFileInfo(qt_text(name)).fileName() == qt_text(name);
    std::string start = folder.empty() || !bare ? name : folder + "/" + name;
    if (!prompts_.choose_file(owner, dialog, start)) return false;
    name = start;
    return true;
}

void filechooser::remember(kind k, const std::string& path)
{
    folders_[k] = QFileInfo(qt_text(path)).absolutePath().toStdString();
}

QString dropped_file(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    return info.isFile() ? info.absoluteFilePath() : QString();
}
