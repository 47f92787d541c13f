#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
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
    };
    // Plays the user in a modal dialog; returns what the run returns.
    using dialogscript = std::function<int(QDialog&)>;
    // The file the user chooses, or nothing for Cancel.
    struct filechoice {
        std::string name;
        bool ok;
    };

    void answer(boxanswer a) { script_.emplace_back(a); }
    void run_dialog_with(dialogscript s) { script_.emplace_back(std::move(s)); }
    void choose_file_with(filechoice c) { script_.emplace_back(std::move(c)); }

    std::size_t pending() const { return script_.size(); }
    std::vector<asked> messages;
    // Each file dialog as it opened: its kind and the name it started from.
    std::vector<std::pair<filedialogkind, std::string>> filedialogs;
    int dialogs = 0;
    int beeps = 0;

    boxanswer message(QWidget* owner, const QString& caption, const QString& text, boxicon icon,
                      boxbuttons buttons) override;
    bool choose_file(QWidget* owner, filedialogkind kind, std::string& name) override;
    int run_dialog(QDialog& dialog) override;
    void beep() override { ++beeps; }

private:
    std::deque<std::variant<boxanswer, dialogscript, filechoice>> script_;
};

// Script steps for the parameter dialogs.
// Sets the text of edit id (as if typed over).
void set_text(QDialog& d, int id, const QString& text);
QString text_of(QDialog& d, int id);
// Presses OK; when a field refuses, presses Cancel as the user then would.
int press_ok_or_cancel(QDialog& d);
