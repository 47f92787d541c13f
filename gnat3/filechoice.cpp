// Choosing the data file and the log file. Nothing is opened here: Train and
// Run open the files they are given.

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "neuralnetwindow.hpp"

namespace {

std::string folderof(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

} // namespace

void neuralnetwindow::choosedatafile()
{
    // A run reads this file between its epochs.
    if (trainlockout()) return;
    if (dataopen) closedatafile();
    datafilename = "*.dat";
    if (!choosefilein(filedialogkind::open, datafolder_, datafilename)) {
        datafilename.clear();
        dataspecified = false;
        showstatus(QStringLiteral("Datafile needs to be specified"));
        return;
    }
    usedatafile(datafilename);
}

void neuralnetwindow::usedatafile(const std::string& name)
{
    datafilename = name;
    datafolder_ = folderof(datafilename);
    control<QLineEdit>(401)->setText(QString::fromStdString(datafilename));
    dataspecified = true;
    showstatus(QStringLiteral("Datafile specified"));
}

namespace {

// The one local file a drag carries, or nothing.
QString droppedfile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    return info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace

void neuralnetwindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!trainlockout() && !droppedfile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void neuralnetwindow::dropEvent(QDropEvent* event)
{
    // Refused during a run exactly as the data Open command is.
    const QString name = droppedfile(event->mimeData());
    if (name.isEmpty() || trainlockout()) return;
    event->acceptProposedAction();
    if (dataopen) closedatafile();
    usedatafile(name.toStdString());
    updatecontrols();
}

void neuralnetwindow::chooselogfile()
{
    // A run writes this file between its epochs.
    if (trainlockout()) return;
    if (logopen) {
        const boxanswer a = prompts_->message(this, QStringLiteral("Logfile is open !"),
                                              QStringLiteral("Do you want to close it ?"),
                                              boxicon::stop, boxbuttons::yesno);
        if (a != boxanswer::yes) return;
        closelogfile();
        showstatus(QStringLiteral("Logfile closed"));
    }
    logfilename = "*.log";
    if (!choosefilein(filedialogkind::openornew, logfolder_, logfilename)) return;
    logfolder_ = folderof(logfilename);
    logspecified = true;
    logopen = false;
    control<QLineEdit>(402)->setText(QString::fromStdString(logfilename));
    appendlog = control<QCheckBox>(215)->isChecked();
    showstatus(QStringLiteral("Logfile specified"));
}
