#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "forms/prompts.hpp"
#include "forms/recorddialog.hpp"

// Answers every prompt from a queue, in order, and records what was asked.
// A prompt that the queue does not expect fails the running test.
class scriptedprompts : public prompts {
public:
    struct asked {
        QPointer<QWidget> owner;
        bool owned; // an owner was given
        QString caption;
        QString text;
        boxicon icon;
        boxbuttons buttons;
        QStringList named; // the buttons of choose_button, in order; empty otherwise
    };
    // Plays the user in a modal dialog; returns what the run returns.
    using dialogscript = std::function<int(QDialog&)>;
    // The file the user chooses, or nothing for Cancel.
    struct filechoice {
        std::string name;
        bool ok;
    };
    // The button pressed in a box of named buttons (0-based).
    struct buttonpress {
        int index;
    };
    // A file dialog as it opened.
    struct filedialog {
        filedialogkind kind;
        std::string start; // the name it started from
        QString title;
    };

    void answer(boxanswer a) { script_.emplace_back(a); }
    void press(int button) { script_.emplace_back(buttonpress{button}); }
    void run_dialog_with(dialogscript s) { script_.emplace_back(std::move(s)); }
    void choose_file_with(filechoice c) { script_.emplace_back(std::move(c)); }

    std::size_t pending() const { return script_.size(); }
    std::vector<asked> messages;
    // Each file dialog as it opened.
    std::vector<filedialog> filedialogs;
    int dialogs = 0;
    int beeps = 0;

    boxanswer message(QWidget* owner, const QString& caption, const QString& text, boxicon icon,
                      boxbuttons buttons) override;
    int choose_button(QWidget* owner, const QString& caption, const QString& text, boxicon icon,
                      const QStringList& buttons) override;
    bool choose_file(QWidget* owner, filedialogkind kind, const QString& title,
                     std::string& name) override;
    int run_dialog(QDialog& dialog) override;
    void beep() override { ++beeps; }

private:
    std::deque<std::variant<boxanswer, dialogscript, filechoice, buttonpress>> script_;
};

// Script steps for the parameter dialogs.
// Sets the text of edit id (as if typed over).
void set_text(QDialog& d, int id, const QString& text);
QString text_of(QDialog& d, int id);
// Presses OK; when a field refuses, presses Cancel as the user then would.
int press_ok_or_cancel(QDialog& d);
