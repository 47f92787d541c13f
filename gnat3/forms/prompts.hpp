#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QDialog;
class QWidget;

enum class boxicon { none, stop, question, exclamation };
// yesnokeep: Yes and No with No the default, for a question whose Yes loses
// work: Enter and Escape both keep it.
enum class boxbuttons { ok, yesno, yesnocancel, yesnokeep };
enum class boxanswer { ok, yes, no, cancel };

// open: an existing file; save: any name, asking before one is replaced;
// openornew: any name, an existing file or one still to be made (a log).
enum class filedialogkind { open, save, openornew };

// Results of a modal dialog run, as the dialogs' callers test them: OK, Cancel,
// and 0 or less when the dialog could not be run.
inline constexpr int idok = 1;
inline constexpr int idcancel = 2;

// Everything that waits for the user: message boxes, file dialogs, modal
// dialog runs and the beep. The main window holds one; tests install a
// scripted one that answers from a queue.
class prompts {
public:
    virtual ~prompts() = default;

    // A message box; owner null makes it ownerless.
    virtual boxanswer message(QWidget* owner, const QString& caption, const QString& text,
                              boxicon icon, boxbuttons buttons) = 0;

    // A box whose buttons the caller names, the first the default and the
    // last the answer to Escape; the 0-based number of the button pressed.
    virtual int choose_button(QWidget* owner, const QString& caption, const QString& text,
                              boxicon icon, const QStringList& buttons) = 0;

    // A file dialog titled by what it does ("Choose the log file"), starting
    // from name (a pattern such as "*.ann", or a path). On OK, name holds the
    // chosen file's absolute path, its case kept, with the pattern's
    // extension added to a name typed without one.
    virtual bool choose_file(QWidget* owner, filedialogkind kind, const QString& title,
                             std::string& name) = 0;

    // Runs a dialog modally; idok, idcancel, or 0 or less when it could not run.
    virtual int run_dialog(QDialog& dialog) = 0;

    virtual void beep() = 0;
};

// The real thing: QMessageBox, QFileDialog, QDialog::exec and
// QApplication::beep.
class widgetprompts : public prompts {
public:
    boxanswer message(QWidget* owner, const QString& caption, const QString& text, boxicon icon,
                      boxbuttons buttons) override;
    int choose_button(QWidget* owner, const QString& caption, const QString& text, boxicon icon,
                      const QStringList& buttons) override;
    bool choose_file(QWidget* owner, filedialogkind kind, const QString& title,
                     std::string& name) override;
    int run_dialog(QDialog& dialog) override;
    void beep() override;
};

// The file name a file dialog gives back: absolute, and with the pattern's
// extension when the chosen name has none ("*.ann" and "/a/b" give "/a/b.ann").
std::string complete_file_name(const std::string& pattern, const QString& chosen);
