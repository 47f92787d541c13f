#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "forms/prompts.hpp"

class QMimeData;
class QSettings;
class QString;
class QWidget;

// The one local file a drag carries (its absolute path), or an empty name.
QString dropped_file(const QMimeData* data);

// The window's file dialogs, each kind of file starting in the folder of the
// last file of its kind, so that a user working in one folder stays there.
class filechooser {
public:
    // exports: what the window writes for the user (results, pictures).
    enum kind { network, data, log, exports };

    explicit filechooser(prompts& p) : prompts_(p) {}

    // A file dialog titled by what it does, starting from name (a pattern
    // such as "*.ann", put into the kind's folder once there is one, or a
    // path); on OK name holds the chosen file.
    bool choose(QWidget* owner, filedialogkind dialog, kind k, const QString& title,
                std::string& name);
    // The folder of path is where k's dialogs start from now on.
    void remember(kind k, const std::string& path);
    // Told of every file remembered: chosen, opened or saved.
    std::function<void(kind, const std::string&)> remembered;

    // The next dialog of kind k is answered with name without being shown,
    // so that a file picked from a list goes the way of a chosen one; until
    // forget_answer() when no dialog of that kind came.
    void answer_next(kind k, const std::string& name) { answer_ = std::make_pair(k, name); }
    void forget_answer() { answer_.reset(); }

    // The folders, kept between runs.
    void load(const QSettings& settings);
    void save(QSettings& settings) const;

private:
    prompts& prompts_;
    std::array<std::string, 4> folders_; // absolute, by kind; empty: the current folder
    std::optional<std::pair<kind, std::string>> answer_;
};
