// The main window's data file: chosen, dropped on the window or given at
// start, and refused at the choice when it is not a regular file (a FIFO
// would hold every command and pane that reads it).

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "panes/viewpanes.hpp"
#include "session/filekind.hpp"
#include "session/importchoices.hpp"
#include "window/neuralnetwindow.hpp"

void neuralnetwindow::choose_data_file()
{
    if (files_.dataopen()) closedatafile();
    std::string chosen = files_.begin_data_choice();
    if (!chooser_.choose(this, filedialogkind::open, filechooser::data,
                         QStringLiteral("Choose the data file"), chosen)) {
        files_.forget_data_file();
        return;
    }
    if (!take_data_file(chosen)) files_.forget_data_file();
}

bool neuralnetwindow::take_data_file(const std::string& name)
{
    if (!readable_choice(name, "data file")) return false;
    chooser_.remember(filechooser::data, name);
    control<QLineEdit>(allin_id::data_file)->setText(qt_text(name));
    files_.use_data_file(name);
    // An import sets its encoding once its file is the data file; any other
    // data file has none.
    session_.set_import_encoding(std::nullopt);
    panes_->data_file_changed();
    return true;
}

bool neuralnetwindow::readable_choice(const std::string& name, const char* role)
{
    // A name not made yet is chosen as before: Train and Run then say that
    // it cannot be opened.
    const std::optional<std::string> what = not_a_regular_file(name);
    if (!what || *what == "does not exist") return true;
    prompts_->message(this, QStringLiteral("Not a file"),
                      qt_text(name + " " + *what + ": the " + role + " must be a regular file."),
                      boxicon::exclamation, boxbuttons::ok);
    return false;
}

void neuralnetwindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (session_.idle() && !dropped_file(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void neuralnetwindow::dropEvent(QDropEvent* event)
{
    // Refused during a run exactly as the data Open command is.
    const QString name = dropped_file(event->mimeData());
    if (name.isEmpty() || !session_.idle()) return;
    event->acceptProposedAction();
    // A table of the user's is imported, not read as patterns; after the
    // drop has ended, so that the program the file came from is not held
    // while the dialog is open.
    if (is_table_name(name.toStdString())) {
        QMetaObject::invokeMethod(
            this, [this, path = name.toStdString()] { import_as_chosen(path); },
            Qt::QueuedConnection);
        return;
    }
    if (files_.dataopen()) closedatafile();
    if (!take_data_file(name.toStdString())) return;
    update_controls();
}

