/*
 * Each prompt here records what it was asked, then takes the front of the script queue if that
 * entry is the kind of answer the prompt expects. Otherwise it fails the running test through
 * QTest::qFail and returns a default, so the code under test can carry on. The free functions are
 * steps for dialog scripts. They treat the dialog as a recorddialog and reach its controls by id.
 */
#include "gnat3/support/scriptedprompts.hpp"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "forms/recorddialog.hpp"

namespace {

void unexpected(const QString& what)
{
    // The failure is reported at this helper's file and line; the text carries the prompt's
    // caption and message.
    QTest::qFail(qPrintable(QStringLiteral("unexpected prompt: ") + what), __FILE__, __LINE__);
}

} // namespace

boxanswer scriptedprompts::message(QWidget* owner, const QString& caption, const QString& text,
                                   boxicon icon, boxbuttons buttons)
{
    // The box is recorded before the script is checked, so an unexpected box still appears in
    // messages.
    messages.push_back({owner, owner != nullptr, caption, text, icon, buttons, {}});
    if (script_.empty() || !std::holds_alternative<boxanswer>(script_.front())) {
        unexpected(QStringLiteral("message box \"%1\" / \"%2\"").arg(caption, text));
        // The default answer is OK for a box that offers only OK, and Cancel for any other.
        return buttons == boxbuttons::ok ? boxanswer::ok : boxanswer::cancel;
    }
    const boxanswer a = std::get<boxanswer>(script_.front());
    script_.pop_front();
    return a;
}

int scriptedprompts::choose_button(QWidget* owner, const QString& caption, const QString& text,
                                   boxicon icon, const QStringList& buttons)
{
    messages.push_back({owner, owner != nullptr, caption, text, icon, boxbuttons::ok, buttons});
    if (script_.empty() || !std::holds_alternative<buttonpress>(script_.front())) {
        unexpected(QStringLiteral("box of buttons \"%1\" / \"%2\"").arg(caption, text));
        // The default is the last button, for example index 2 when three buttons are offered.
        return static_cast<int>(buttons.size()) - 1;
    }
    const int pressed = std::get<buttonpress>(script_.front()).index;
    script_.pop_front();
    return pressed;
}

bool scriptedprompts::choose_file(QWidget*, filedialogkind kind, const QString& title,
                                  std::string& name)
{
    filedialogs.push_back({kind, name, title});
    if (script_.empty() || !std::holds_alternative<filechoice>(script_.front())) {
        unexpected(QStringLiteral("file dialog on \"%1\"").arg(QString::fromStdString(name)));
        return false;
    }
    const filechoice c = std::get<filechoice>(script_.front());
    script_.pop_front();
    // On Cancel the name keeps the value it started with.
    if (c.ok) name = c.name;
    return c.ok;
}

int scriptedprompts::run_dialog(QDialog& dialog)
{
    ++dialogs;
    if (script_.empty() || !std::holds_alternative<dialogscript>(script_.front())) {
        unexpected(QStringLiteral("dialog \"%1\"").arg(dialog.windowTitle()));
        return idcancel;
    }
    const dialogscript s = std::get<dialogscript>(script_.front());
    script_.pop_front();
    // Whatever the script returns becomes the dialog's result.
    return s(dialog);
}

void set_text(QDialog& d, int id, const QString& text)
{
    auto* edit = static_cast<recorddialog&>(d).control<QLineEdit>(id);
    // QVERIFY returns from this function when the edit is missing, so setText is never reached
    // with a null edit.
    QVERIFY(edit);
    edit->setText(text);
}

QString text_of(QDialog& d, int id)
{
    auto* edit = static_cast<recorddialog&>(d).control<QLineEdit>(id);
    // A missing edit gives placeholder text carrying the id, so a comparison fails with a readable
    // value.
    return edit ? edit->text() : QStringLiteral("<no edit %1>").arg(id);
}

int press_ok_or_cancel(QDialog& d)
{
    auto& rd = static_cast<recorddialog&>(d);
    rd.control<QAbstractButton>(idok)->click();
    // If OK left the dialog with a result other than OK (a field refused its value), Cancel is
    // clicked. The returned result is then whichever button ended the dialog.
    if (rd.result() != idok) rd.control<QAbstractButton>(idcancel)->click();
    return rd.result();
}
