// The main window's results: shown with the data file's class names,
// exported as CSV, and the panes that show them exported as pictures.

#include <QFileInfo>
#include "forms/qtstrings.hpp"
#include "panes/confusionview.hpp"
#include "panes/paneexport.hpp"
#include "panes/resultsview.hpp"
#include "stream/replacefile.hpp"
#include "tables/tableanswers.hpp"
#include "tables/tablepatterns.hpp"
#include "training/patternlines.hpp"
#include "training/resultscsv.hpp"
#include "window/neuralnetwindow.hpp"

void neuralnetwindow::show_results(std::string_view title, const resultstable& results)
{
    resultstable named = results;
    const std::optional<tableencoding>& encoding = session_.encoding();
    // The names ride on the data file's line 2; the run has just read that
    // file. A table's second line is a row, not names.
    if (session_.network() && !reads_as_table(files_.datafilename(), encoding.has_value()))
        if (auto names = read_class_names(files_.datafilename(), session_.network()->output_count()))
            named.set_class_names(std::move(*names));
    // A network trained on a table: its classes are the table's words, and
    // number targets are shown in the table's units too.
    if (named.class_names().empty() && encoding) named.set_class_names(encoding->class_names());
    panes_->results_pane()->set_table_units(encoding && has_number_targets(*encoding)
                                                ? encoding
                                                : std::nullopt);
    // The pane is narrow, and a long path would wrap its summary over the
    // rows: the file's name says which file, the tooltip the whole path.
    const QString whole = qt_text(title);
    const QString file = qt_text(files_.datafilename());
    QString shown = whole;
    if (!file.isEmpty() && shown.endsWith(file)) {
        shown.chop(file.size());
        shown += QFileInfo(file).fileName();
    }
    panes_->show_results(shown, named, shown == whole ? QString() : whole);
}

void neuralnetwindow::export_results()
{
    const resultstable& results = panes_->results_pane()->results();
    if (results.rows().empty()) {
        beep();
        showstatus("No results to export: Train or Run first");
        return;
    }
    std::string name = "*.csv";
    if (!chooser_.choose(this, filedialogkind::save, filechooser::exports,
                         QStringLiteral("Export results"), name))
        return;
    // The encoding the results were shown with: the same columns.
    const std::optional<tableencoding>& units = panes_->results_pane()->table_units();
    if (!write_export(QStringLiteral("Export results"), name,
                      units ? scaled_results_csv(results, *units) : results_csv(results)))
        return;
    chooser_.remember(filechooser::exports, name);
    showstatus("Results written to " + name);
}

bool neuralnetwindow::write_export(const QString& caption, const std::string& path,
                                   std::string_view bytes)
{
    // An export written over the log would leave the log's later lines in a
    // deleted file; over the data file, the patterns would be gone.
    if (const std::string use = session_.file_in_use(path); !use.empty()) {
        prompts_->message(this, caption,
                          qt_text("Nothing was written: " + path + " is the " + use + " in use."),
                          boxicon::exclamation, boxbuttons::ok);
        return false;
    }
    // Written whole or not at all: a failed write keeps the file that was
    // there, and only a regular file (or a new one) is written.
    const replace_result written = replace_file(
        path, [bytes](filestream& s) { s.write(bytes.data(), bytes.size()); });
    if (written.ok) return true;
    prompts_->message(this, caption,
                      QStringLiteral("Could not write %1: %2")
                          .arg(qt_text(path), qt_text(written.reason)),
                      boxicon::exclamation, boxbuttons::ok);
    return false;
}
