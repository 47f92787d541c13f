#include "forms/helpwindow.hpp"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString helpfilename = QStringLiteral("gnathlp3.hlp");

// The frame around a window's client area, as its owner's shows it: a
// window not yet shown has no frame of its own to measure.
QMargins frame_margins(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

QPoint beside_owner(const QRect& ownerframe, const QSize& frame, const QRect& screen)
{
    const int lastx = screen.right() - frame.width() + 1;
    const int lasty = screen.bottom() - frame.height() + 1;
    const int y = std::max(screen.top(), std::min(ownerframe.top(), lasty));
    const int right = ownerframe.right() + 1;
    if (right <= lastx) return {right, y};
    const int left = ownerframe.left() - frame.width();
    if (left >= screen.left()) return {left, y};
    // No room on either side: against the screen's edge on the roomier one.
    const bool rightroomier =
        screen.right() - ownerframe.right() >= ownerframe.left() - screen.left();
    return {std::max(screen.left(), rightroomier ? lastx : screen.left()), y};
}

helpwindow::helpwindow(QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)),
      close_(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Gnat Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(browser_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    buttons->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(buttons);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    // Anywhere in the window, the browser's focus included.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    browser_->setOpenExternalLinks(true);
    resize(640, 560);
}

QString helpwindow::find_help_file()
{
    return find_help_file(QCoreApplication::applicationDirPath());
}

QString helpwindow::find_help_file(const QString& programfolder)
{
    // Beside the program in a build; in share/gnat3 once installed (bin's
    // sibling, wherever the prefix is); else where the user is.
    const QString places[] = {programfolder,
                              QDir(programfolder).filePath(QStringLiteral("../share/gnat3")),
                              QDir::currentPath()};
    for (const QString& folder : places) {
        const QFileInfo file(QDir(folder).filePath(helpfilename));
        if (file.isFile() && file.isReadable()) return file.absoluteFilePath();
    }
    return {};
}

void helpwindow::place_beside_owner()
{
    const QWidget* owner = parentWidget();
    if (!owner) return;
    const QRect screen = owner->screen()->availableGeometry();
    const QMargins frame = frame_margins(*owner);
    // Never larger than the screen, so that all of it can be on the screen.
    const QSize inner = size().boundedTo((screen - frame).size());
    resize(inner);
    const QSize outer = inner.grownBy(frame);
    // move() places a top-level window's frame.
    move(beside_owner(owner->frameGeometry(), outer, screen));
}

void helpwindow::show_index()
{
    const QString path = find_help_file();
    if (path.isEmpty()) {
        browser_->setHtml(QStringLiteral("<h2>No help file</h2><p>The help file <b>%1</b> was "
                                         "found neither beside the program, nor in its "
                                         "share/gnat3 folder, nor in the current folder "
                                         "(%2).</p>")
                              .arg(helpfilename, QDir::currentPath().toHtmlEscaped()));
    } else {
        browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
        browser_->home();
    }
    if (!isVisible()) place_beside_owner();
    show();
    raise();
    activateWindow();
}
