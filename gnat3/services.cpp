// Help, About and the text editor.

#include <QProcess>

#include "helpwindow.hpp"
#include "neuralnetwindow.hpp"
#include "recorddialog.hpp"

namespace {

// The desktop's opener shows a text file in the user's editor.
const QString editorprogram = QStringLiteral("xdg-open");

} // namespace

bool startdetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void neuralnetwindow::about()
{
    recorddialog dialog(this, aboutdlg, *prompts_, {});
    prompts_->rundialog(dialog);
}

void neuralnetwindow::help()
{
    if (!help_) help_ = new helpwindow(this);
    help_->showindex();
}

void neuralnetwindow::runeditor(const std::string& name)
{
    // The whole name as one argument: no shell ever sees it.
    if (!starteditor(editorprogram, {QString::fromStdString(name)}))
        reporterror(QStringLiteral("Could not find Notepad"));
}

void neuralnetwindow::editdata()
{
    if (dataspecified) runeditor(datafilename);
}

void neuralnetwindow::editlog()
{
    if (training) return;
    if (logspecified)
        runeditor(logfilename);
    else if (!lastlogname.empty())
        runeditor(lastlogname);
}
