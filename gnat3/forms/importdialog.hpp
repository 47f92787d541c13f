#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "session/importchoices.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class prompts;

// Data > Import CSV...: a table of the user's shown as read, with a role
// for each column, how the file is read, the scaling, the held-out share
// and the pattern files to write. Every choice goes into the choices at
// once, and the summary under the preview says what the import then gives;
// OK is greyed while it fails. OK writes the files (both or neither); a
// failure is told in a box and the dialog stays.
class importdialog : public QDialog {
    Q_OBJECT
public:
    // Why a file may not be written (one the window uses), or empty.
    using refusal = std::function<std::string(const std::string& path)>;

    importdialog(importchoices& choices, prompts& p, refusal refuse, QWidget* parent);

    // The data rows shown; the row above them holds the roles.
    static constexpr int preview_rows = 12;
    // Columns shown, so that a very wide table cannot hold the window up.
    static constexpr int preview_columns = 300;

    QTableWidget* preview() const { return preview_; }
    // The role chooser of a column shown (0-based), or null.
    QComboBox* role_box(int column) const;
    QComboBox* separator_box() const { return separator_; }
    QComboBox* header_box() const { return header_; }
    QComboBox* scaling_box() const { return scaling_; }
    QSpinBox* heldout_box() const { return heldout_; }
    QSpinBox* seed_box() const { return seed_; }
    QCheckBox* drop_box() const { return drop_; }
    QCheckBox* classes_box() const { return classes_; }
    QLabel* summary() const { return summary_; }
    QLineEdit* training_edit() const { return training_; }
    QLineEdit* check_edit() const { return check_; }
    QPushButton* ok_button() const { return ok_; }

    void accept() override;

private:
    QWidget* create_reading();
    QWidget* create_choices();
    QWidget* create_files();
    // The table as read, with a role chooser over each column.
    void fill_preview();
    // The one place where the choices become the controls' states.
    void show_state();
    void read_again();
    void browse(QLineEdit* edit, const QString& title);
    bool refused(const std::string& path);

    importchoices& choices_;
    prompts& prompts_;
    refusal refuse_;
    QLabel* file_ = nullptr;
    QComboBox* separator_ = nullptr;
    QComboBox* header_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QLabel* summary_ = nullptr;
    QComboBox* scaling_ = nullptr;
    QSpinBox* heldout_ = nullptr;
    QSpinBox* seed_ = nullptr;
    QCheckBox* drop_ = nullptr;
    QCheckBox* classes_ = nullptr;
    QLineEdit* training_ = nullptr;
    QLineEdit* check_ = nullptr;
    QPushButton* check_browse_ = nullptr;
    QPushButton* ok_ = nullptr;
};
