/*
 * Shows the program's HTML help file in a separate top-level window that holds a single text
 * browser. find_help_file looks beside the executable first and then in the current folder.
 * show_index either loads the file or writes an explanation into the browser, and then shows and
 * raises the window.
 */
#include "helpwindow.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString helpfilename = QStringLiteral("gnathlp3.hlp");

} // namespace

helpwindow::helpwindow(QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Gnat Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);
    resize(640, 560);
}

QString helpwindow::find_help_file()
{
    // The program's own folder is searched first, so a copy there wins over one in the current
    // folder.
    const QString places[] = {QCoreApplication::applicationDirPath(), QDir::currentPath()};
    for (const QString& folder : places) {
        const QFileInfo file(QDir(folder).filePath(helpfilename));
        if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
    return {};
}

void helpwindow::show_index()
{
    const QString path = find_help_file();
    if (path.isEmpty()) {
        browser_->setHtml(QStringLiteral("<h2>No help file</h2><p>The help file <b>%1</b> was "
                                         "found neither beside the program nor in the current "
                                         "folder (%2).</p>")
                              .arg(helpfilename, QDir::currentPath().toHtmlEscaped()));
    } else {
        // HtmlResource makes the browser read the file as HTML even though its suffix is .hlp.
        browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
        browser_->home();
    }
    show();
    // Raising and activating brings forward a help window that is already open behind others.
    raise();
    activateWindow();
}
