/*
 * Shows a file's text in a window of its own that deletes itself when closed. The constructor
 * reads the file as UTF-8 and adds a Save button only when the text is editable. save writes the
 * edited text back through replace_file and tells the user of a failure through the prompts.
 */
#include "forms/filetextwindow.hpp"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"
#include "stream/replacefile.hpp"

filetextwindow::filetextwindow(QWidget* owner, prompts& p, const std::string& path, bool editable,
                               const QString& why)
    : QWidget(owner, Qt::Window), prompts_(p), path_(path), reason_(new QLabel(why, this)),
      text_(new QPlainTextEdit(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(qt_text(path));
    reason_->setWordWrap(true);
    QFile file(qt_text(path));
    // A file that cannot be opened leaves the text empty, with no message.
    if (file.open(QIODevice::ReadOnly)) text_->setPlainText(QString::fromUtf8(file.readAll()));
    text_->setReadOnly(!editable);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (editable) {
        save_ = new QPushButton(tr("&Save"), this);
        connect(save_, &QPushButton::clicked, this, &filetextwindow::save);
        buttons->addWidget(save_);
    }
    auto* close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reason_);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(640, 480);
}

void filetextwindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool filetextwindow::save()
{
    const QByteArray bytes = text_->toPlainText().toUtf8();
    // The text is written one UTF-8 byte at a time; casting each char to an unsigned byte keeps
    // bytes above 127 as they are.
    const replace_result saved = replace_file(path_, [&bytes](filestream& s) {
        for (const char c : bytes)
            s.put_u8(static_cast<std::uint8_t>(c));
    });
    if (!saved.ok) {
        prompts_.message(this, QString(),
                         QStringLiteral("Could not save ") + qt_text(path_) + QStringLiteral(": ") +
                             qt_text(saved.reason),
                         boxicon::stop, boxbuttons::ok);
        return false;
    }
    // The modified flag is cleared only after a write that succeeded, so a failed save leaves the
    // document marked as changed.
    text_->document()->setModified(false);
    return true;
}
