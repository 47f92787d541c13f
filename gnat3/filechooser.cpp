#include "filechooser.hpp"

#include <QFileInfo>

#include "qtstrings.hpp"

bool filechooser::choose(QWidget* owner, filedialogkind dialog, kind k, std::string& name)
{
    const std::string& folder = folders_[k];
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
