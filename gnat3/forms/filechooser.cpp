/*
 * Runs each kind of file dialog from the folder of that kind's last file. choose first uses an
 * answer queued for its kind, else asks the prompts with a start path built from that folder.
 * remember stores a file's folder and tells the remembered callback. load and save keep the four
 * folders in settings under fixed keys, indexed by kind; dropped_file reads the path out of a
 * drag.
 */
#include "forms/filechooser.hpp"

#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include "forms/qtstrings.hpp"

namespace {

// The settings' key of each kind's folder, by kind.
const std::array<QString, 4> folder_keys = {
    QStringLiteral("folders/networks"), QStringLiteral("folders/data"),
    QStringLiteral("folders/logs"), QStringLiteral("folders/exports")};

} // namespace

bool filechooser::choose(QWidget* owner, filedialogkind dialog, kind k, const QString& title,
                         std::string& name)
{
    // A queued answer of another kind stays queued; one of this kind is used once and then
    // cleared, so only the next dialog of k is skipped.
    if (answer_ && answer_->first == k) {
        name = std::move(answer_->second);
        answer_.reset();
        return true;
    }
    const std::string& folder = folders_[k];
    const bool bare = QFileInfo(qt_text(name)).fileName() == qt_text(name);
    std::string start = folder.empty() || !bare ? name : folder + "/" + name;
    // On cancel, name is left as it was; start is copied back only on OK.
    if (!prompts_.choose_file(owner, dialog, title, start)) return false;
    name = start;
    return true;
}

void filechooser::remember(kind k, const std::string& path)
{
    folders_[k] = QFileInfo(qt_text(path)).absolutePath().toStdString();
    if (remembered) remembered(k, path);
}

void filechooser::load(const QSettings& settings)
{
    for (std::size_t k = 0; k < folders_.size(); ++k)
        folders_[k] = settings.value(folder_keys[k]).toString().toStdString();
}

void filechooser::save(QSettings& settings) const
{
    for (std::size_t k = 0; k < folders_.size(); ++k)
        settings.setValue(folder_keys[k], qt_text(folders_[k]));
}

QString dropped_file(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    return info.isFile() ? info.absoluteFilePath() : QString();
}
