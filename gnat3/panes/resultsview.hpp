#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "panes/resultsmodel.hpp"
#include "training/resultstable.hpp"

class QCheckBox;
class QLabel;
class QTableView;
class resultsfilter;

// The results of the last Train or Run, one row per pattern. For one-of-N
// outputs the classes come first: the desired class and the class chosen
// side by side (names where the file gives them), whether they agree, the
// error, then the outputs and inputs, which take the room that is left and
// are cut short where it ends (their whole text is the cell's tooltip), so
// that the columns a user reads first need no scrolling sideways. Sorted by
// a click on any column's header (numbers as numbers), "Only wrong" hides
// the patterns classified right, and Ctrl+C copies the selected rows as
// tab-separated columns (those of Export results) under a header line.
// Read-only; the log is the record. Cells are made as they come into sight
// (resultsmodel), so that a large data file's results show at once.
class resultsview : public QWidget {
    Q_OBJECT
public:
    static constexpr int shown_inputs = resultsmodel::shown_inputs; // more are shortened

    explicit resultsview(QWidget* parent = nullptr);

    // `tip`, where given, is the summary's tooltip: the whole of a title
    // that names its file shortly.
    void show_results(const QString& title, const resultstable& results,
                      const QString& tip = {});
    // The same, sharing the results with the other panes that show them.
    void show_results(const QString& title, std::shared_ptr<const resultstable> results,
                      const QString& tip = {});
    // The encoding of the table the network was trained on, for the next
    // results shown: each number target's answer then also gets a column
    // "NAME (table units)" (and its desired value "NAME desired (table
    // units)"), scaled back as Export results writes it. None: the network's
    // outputs alone.
    void set_table_units(std::optional<tableencoding> encoding) { units_ = std::move(encoding); }
    const std::optional<tableencoding>& table_units() const { return units_; }
    void clear_results();
    // A line under the summary: why the training run ended.
    void show_note(const QString& text);
    const QLabel* note() const { return note_; }
    // What is shown, in file order.
    const resultstable& results() const;

    // Selects the patterns of these 0-based rows of results().rows() and
    // shows the first; "Only wrong" is unticked when it hides one of them.
    void select_patterns(const std::vector<int>& rows);
    // The selected rows as tab-separated text, in the order shown, under a
    // header line: the pattern's number, then the columns of Export results;
    // empty when none is selected.
    QString selected_text() const;

    const QLabel* summary() const { return summary_; }
    QTableView* table() const { return table_; }
    QCheckBox* only_wrong() const { return onlywrong_; }

    QSize sizeHint() const override { return {720, 220}; }

signals:
    // The pattern whose row is current (0-based, an index into
    // results().rows() whatever the sort); also once for pattern 0 when new
    // results are shown.
    void pattern_selected(int row);

public slots:
    // Ctrl+C: the selected rows to the clipboard.
    void copy_selection() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void current_row_changed(int tablerow);
    // The columns but inputs and outputs as wide as their header and the
    // texts of a few rows that hold their widest; those share the rest.
    void fit_columns();

    QLabel* summary_;
    QLabel* note_;
    QCheckBox* onlywrong_;
    QTableView* table_;
    resultsmodel* model_;
    resultsfilter* shown_;
    std::optional<tableencoding> units_;
    int current_ = -1; // the pattern last told by pattern_selected
};
