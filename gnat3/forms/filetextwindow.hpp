#pragma once

#include <QWidget>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class prompts;

// A file shown by the program itself when no program of the desktop can
// show it: the reason on top, the text below, read-only or with Save (which
// replaces the file safely: a failed save leaves it as it was).
class filetextwindow : public QWidget {
    Q_OBJECT
public:
    filetextwindow(QWidget* owner, prompts& p, const std::string& path, bool editable,
                   const QString& why);

    QPlainTextEdit* text() const { return text_; }
    QLabel* reason() const { return reason_; }
    // Writes the text back to the file; false (told) when it could not.
    bool save();

protected:
    // Escape closes it, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    prompts& prompts_;
    std::string path_;
    QLabel* reason_;
    QPlainTextEdit* text_;
    QPushButton* save_ = nullptr;
};
