#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "session/tryinput.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

// Run > Try an input...: the user types or pastes one row and Try (or
// Enter) shows the network's answer: the class chosen, each answer in the
// table's terms, the inputs as the network took them, or why the row could
// not be taken. The dialog stays open for the next row; Close ends it.
class trydialog : public QDialog {
    Q_OBJECT
public:
    using answerer = std::function<tryanswer(const std::string& text)>;

    // prompt says what to type (the feature columns' names, or the number of
    // inputs).
    trydialog(answerer answer, const QString& prompt, QWidget* parent);

    QLineEdit* row_edit() const { return row_; }
    QPushButton* try_button() const { return try_; }
    // The answer or the error, as shown.
    QLabel* answer_label() const { return answer_; }

    // Answers the row typed.
    void try_row();

private:
    void show_answer(const QString& text);

    answerer answerer_;
    QLineEdit* row_;
    QPushButton* try_;
    QLabel* answer_;
};
