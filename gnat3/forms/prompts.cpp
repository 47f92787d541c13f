/*
 * Maps the prompts interface onto Qt widgets. message and choose_button turn the program's icon
 * and button enums into a QMessageBox, then turn the button pressed back into an answer.
 * choose_file builds a non-native QFileDialog whose filter, start folder and preselected name all
 * come from the one string it is given. Its result then goes through complete_file_name to become
 * absolute and gain the pattern's extension. run_dialog and beep pass straight through to
 * QDialog::exec and QApplication::beep.
 */
#include "forms/prompts.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace {

// boxicon::none, and any value the switch does not list, falls through to NoIcon.
QMessageBox::Icon qt_icon(boxicon icon)
{
    switch (icon) {
    case boxicon::stop: return QMessageBox::Critical;
    case boxicon::question: return QMessageBox::Question;
    case boxicon::exclamation: return QMessageBox::Warning;
    case boxicon::none: break;
    }
    return QMessageBox::NoIcon;
}

// yesnokeep shows the same Yes/No pair as yesno; only message treats it differently. ok, and any
// unlisted value, gives a lone Ok.
QMessageBox::StandardButtons qt_buttons(boxbuttons buttons)
{
    switch (buttons) {
    case boxbuttons::yesno:
    case boxbuttons::yesnokeep: return QMessageBox::Yes | QMessageBox::No;
    case boxbuttons::yesnocancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case boxbuttons::ok: break;
    }
    return QMessageBox::Ok;
}

// The extension of a pattern such as "*.ann" (".ann"), or of the first
// pattern of a filter such as "CSV tables (*.csv *.txt)" (".csv"), or empty.
QString pattern_extension(const QString& pattern)
{
    QString last = QFileInfo(pattern).fileName();
    if (const qsizetype open = last.indexOf(QLatin1Char('(')); open >= 0 && last.endsWith(QLatin1Char(')')))
        last = last.mid(open + 1).chopped(1).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const QString ext = last.mid(dot);
    // A wildcard after the dot, as in "*.*" giving ".*", means no fixed extension, so the result
    // is empty.
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

bool is_wildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

boxanswer widgetprompts::message(QWidget* owner, const QString& caption, const QString& text,
                                 boxicon icon, boxbuttons buttons)
{
    QMessageBox box(qt_icon(icon), caption, text, qt_buttons(buttons), owner);
    // With No as both the default and the Escape button, Enter and Escape both keep the work.
    if (buttons == boxbuttons::yesnokeep) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    // exec returns the standard button pressed, and the switch maps it back to a boxanswer.
    switch (box.exec()) {
    case QMessageBox::Yes: return boxanswer::yes;
    case QMessageBox::No: return boxanswer::no;
    case QMessageBox::Cancel: return boxanswer::cancel;
    default: break;
    }
    // An OK box closed with Escape was still seen.
    return buttons == boxbuttons::ok ? boxanswer::ok : boxanswer::cancel;
}

int widgetprompts::choose_button(QWidget* owner, const QString& caption, const QString& text,
                                 boxicon icon, const QStringList& buttons)
{
    QMessageBox box(qt_icon(icon), caption, text, QMessageBox::NoButton, owner);
    QList<QAbstractButton*> added;
    // Every button accepts except the last, which rejects when there are two or more. For {"Save",
    // "Discard", "Cancel"} only Cancel rejects; a single button accepts.
    for (qsizetype k = 0; k < buttons.size(); ++k) {
        const bool last = k + 1 == buttons.size();
        added << box.addButton(buttons[k], last && k > 0 ? QMessageBox::RejectRole
                                                         : QMessageBox::AcceptRole);
    }
    // With no buttons the box is never shown, and the result is -1.
    if (added.isEmpty()) return -1;
    // addButton returns an abstract button, so a cast is needed to make it the default push
    // button.
    box.setDefaultButton(qobject_cast<QPushButton*>(added.front()));
    box.setEscapeButton(added.back());
    box.exec();
    // indexOf gives -1 when the box closed without any of the added buttons.
    const qsizetype pressed = added.indexOf(box.clickedButton());
    // Closed without a button: as Escape.
    return static_cast<int>(pressed < 0 ? added.size() - 1 : pressed);
}

bool widgetprompts::choose_file(QWidget* owner, filedialogkind kind, const QString& title,
                                std::string& name)
{
    // name is both the starting point and, on OK, the result.
    const QString start = QString::fromStdString(name);
    const QFileInfo startinfo(start);
    // A wildcard file name such as "*.ann" is used as the filter itself. A path such as "/a/b.csv"
    // gives "*.csv", and a path without an extension gives "*".
    const QString pattern = is_wildcard(startinfo.fileName())
                                ? startinfo.fileName()
                                : QStringLiteral("*") + pattern_extension(start);
    // Titled by the caller: Qt's own title for a save dialog is "Save As",
    // whatever the file is for.
    QFileDialog dialog(owner, title);
    // The column resizing below searches for a QTreeView among the dialog's children, and that
    // only works with Qt's own dialog widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(kind == filedialogkind::open ? QFileDialog::AcceptOpen
                                                      : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == filedialogkind::open ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    dialog.setNameFilter(pattern);
    // Room for the size and date columns: the dialog would otherwise open
    // the width of the small main window and cut them.
    const QFontMetrics metrics = dialog.fontMetrics();
    // 130 'x' widths by 30 line heights; expandedTo only ever makes the dialog larger.
    dialog.resize(dialog.size().expandedTo(
        QSize(metrics.horizontalAdvance(QLatin1Char('x')) * 130, metrics.height() * 30)));
    if (auto* view = dialog.findChild<QTreeView*>()) {
        // The name takes what room is left; the other columns show whole.
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    // A start with no folder, such as "*.ann", has path ".", so the dialog keeps its default
    // directory.
    if (startinfo.path() != QStringLiteral(".")) dialog.setDirectory(startinfo.absolutePath());
    // Only a real name is preselected, never a pattern.
    if (!is_wildcard(startinfo.fileName())) dialog.selectFile(startinfo.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // With pattern "*.ann", choosing "/a/b" gives "/a/b.ann".
    name = complete_file_name(pattern.toStdString(), dialog.selectedFiles().constFirst());
    return true;
}

int widgetprompts::run_dialog(QDialog& dialog) { return dialog.exec(); }

void widgetprompts::beep() { QApplication::beep(); }

// Only a file name with no dot at all gets the extension, so "/a/b.txt" stays as it is even under
// "*.ann". A pattern of "*" adds nothing.
std::string complete_file_name(const std::string& pattern, const QString& chosen)
{
    QFileInfo info(chosen);
    QString path = info.absoluteFilePath();
    if (!info.fileName().contains(QLatin1Char('.')))
        path += pattern_extension(QString::fromStdString(pattern));
    return path.toStdString();
}
