#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

#include "forms/dialogform.hpp"
#include "forms/filechooser.hpp"
#include "forms/prompts.hpp"
#include "panes/viewpanes.hpp"
#include "session/runfiles.hpp"
#include "session/session.hpp"
#include "session/sessionhost.hpp"
#include "window/programstarter.hpp"
#include "window/windowfigures.hpp"

class QAction;
class QCloseEvent;
class QTabWidget;
class checkpanel;
struct networkproposal;
class confusionview;
class decisionmapview;
class errorcurveview;
class netdiagramview;
class helpwindow;
class templatemenu;
class resultsview;
class weightview;
class windowarea;
class windowsettings;

// The main window: the controls, dialogs and panes over one session. Every
// menu item and button arrives as a command number (command()), each
// handled by one slot; update_controls() is the one place where the session's
// state becomes the controls' enabled and visible states. The window asks
// the user everything through its prompts before the session does the work.
class neuralnetwindow : public QMainWindow, private sessionhost {
    Q_OBJECT
public:
    explicit neuralnetwindow(std::unique_ptr<prompts> p = std::make_unique<widgetprompts>());
    ~neuralnetwindow() override;

    // Runs command number id (a menu command or a button of the window);
    // unknown numbers, and commands a run refuses while one is going, do
    // nothing.
    void command(int id);

    ::session& session() { return session_; }
    const ::session& session() const { return session_; }

    QWidget* control(int id) const { return form_->control(id); }
    template <class W> W* control(int id) const { return form_->control<W>(id); }
    QAction* menu_item(int command) const;
    prompts& user_prompts() { return *prompts_; }
    // The template's area, of its design size whatever the window's.
    QWidget* template_area() const;
    // The panes beside and below the template's area.
    errorcurveview* curve_pane() const { return panes_->curve_pane(); }
    QTabWidget* network_pane() const { return panes_->network_pane(); }
    weightview* weight_pane() const { return panes_->weight_pane(); }
    checkpanel* check_panel() const { return check_; }
    netdiagramview* diagram_pane() const { return panes_->diagram_pane(); }
    decisionmapview* decision_pane() const { return panes_->decision_pane(); }
    resultsview* results_pane() const { return panes_->results_pane(); }
    confusionview* confusion_pane() const { return panes_->confusion_pane(); }
    QTabWidget* results_tabs() const { return panes_->results_tabs(); }
    // What is remembered between runs.
    windowsettings* remembered() const { return settings_; }
    // The client area: the template's area and the panes around it.
    windowarea* client_area() const { return area_; }
    // Brings the panes up to date (during a run they refresh themselves).
    void refresh_views();

    // What the window shows of the session: the layer counts and the
    // parameters (read again from it).
    void showlayercounts();
    void showparameters() override;
    // Closing the network, asking first to save a changed one; false when
    // the user cancelled.
    bool dropnet();
    void closedatafile();
    void closelogfile();
    // File > Open (network) or Data > Input file (data) as if its file
    // dialog had been answered with path: a file given at start or picked
    // from a recent list goes the way a chosen one does.
    void open_as_chosen(filechooser::kind kind, const std::string& path);
    // Data > Import CSV... as if its file dialog had been answered with path
    // (a table given at start or dropped on the window).
    void import_as_chosen(const std::string& path);

    // Starts the text editor; tests replace it so that nothing is started.
    programstarter start_editor = start_program;

signals:
    // Every status text as it is shown, for whoever watches the window.
    void status_shown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A pattern file dropped on the window becomes the data file.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Save As; dropnet runs it when the user wants a changed net kept.
    virtual void save_as();
    // New's construction of the network: size dialog, network, transfer
    // dialog.
    virtual void makenet();

private:
    friend struct windowcommands; // the command table, by number

    void create_menu();
    void create_views();
    // The size at start: room for the panes, within the screen.
    void fit_to_screen();
    void connect_buttons();
    // The one place where the session's state becomes control state.
    void update_controls();
    bool can_close();

    // Open's work once a file is chosen.
    void open_network_named(const std::string& chosen);
    // The data file is name from now on (chosen or dropped); false (told)
    // when name is not a regular file, which a data file must be.
    bool take_data_file(const std::string& name);
    // The log is name from now on (chosen or proposed), appended to when
    // Append is ticked.
    void take_log_file(const std::string& name);
    // Whether name is a regular file, as a file the program reads must be;
    // if not, the user is told what it is, as the role named ("data file").
    bool readable_choice(const std::string& name, const char* role);

    // One slot per command.
    void new_net();
    void open_net();
    void save_net();
    void reset_net();
    void shake_net();
    void choose_data_file();
    void choose_log_file();
    void train();
    void run();
    void about();
    void help();
    void edit_data();
    void edit_log();
    void exit_command();
    void train_parameters();
    void set_transfer();
    // The per-layer dialog of Set transfer (windowtransfer.cpp).
    void set_layer_transfers();
    void stop();
    void random_command();
    void not_implemented();
    void undo_net();
    void redo_net();
    // The check file and following training closely (windowcheck.cpp).
    void choose_check_file();
    void close_check_file();
    void stop_at_best_dialog();
    void train_one_epoch();
    void export_curve();
    void show_check_figures();

    // Data > Import CSV... (windowimport.cpp): a table of the user's becomes
    // the data and check files, and New is offered with the sizes they need.
    void import_table();
    void import_table_named(const std::string& path);
    // Why an import may not write path (a file the window uses that is not
    // its data or check file), or empty.
    std::string import_refusal(const std::string& path) const;
    // New, with the network sizes of the patterns imported.
    void offer_network(const networkproposal& proposal);

    // Undo and Redo (windowundo.cpp): the session keeps the network before
    // Reset, Shake, New and Open change it.
    void show_undone(std::string_view status);
    void update_undo_items();

    // The results (windowresults.cpp): File > Export results... writes them
    // as CSV; the results and confusion panes export themselves as pictures.
    void export_results();
    // Run > Try an input...: one row typed or pasted, and the network's answer.
    void try_input();
    // Writes an export's bytes to path, the one way every file a window
    // command exports is written: never over a file the session uses (the
    // data, check, log or network file), only onto a regular file or a new
    // one, and replacing a file there only once it is whole. A refusal or a
    // failure is told in a box under caption.
    bool write_export(const QString& caption, const std::string& path, std::string_view bytes);

    // Shows a file in the desktop's editor, or else in a window of our own
    // (editable: with Save).
    void runeditor(const std::string& name, bool editable);

    // What the session asks of the window.
    void showstatus(std::string_view text) override;
    void reporterror(std::string_view text) override;
    void beep() override;
    bool confirm(std::string_view caption, std::string_view question) override;
    bool setup_missing(const missingsetup& missing) override;
    void run_state_changed() override;
    void show_progress(std::int32_t epoch, double error) override;
    void event_pass() override;
    void show_pattern(std::int32_t pattern) override;
    void show_run_error(std::optional<double> error) override;
    void show_results(std::string_view title, const resultstable& results) override;
    void show_training_end(std::string_view why) override;

    std::unique_ptr<prompts> prompts_;
    ::session session_;
    runfiles& files_ = session_.files();
    std::unique_ptr<dialogform> form_;
    std::unique_ptr<windowfigures> figures_; // over form_
    templatemenu* menu_ = nullptr;
    QAction* stopkey_ = nullptr; // Escape: Stop, while a run goes
    filechooser chooser_{*prompts_};
    windowsettings* settings_ = nullptr; // a child: reads at start, writes on close
    helpwindow* help_ = nullptr;         // a child window, made when first asked for
    windowarea* area_ = nullptr;         // the template's area over the panes
    viewpanes* panes_ = nullptr;         // beside and below the template's area
    checkpanel* check_ = nullptr;        // beside the template's area
    std::uint64_t commandcount_ = 0;     // commands begun: any may change the weights
    QElapsedTimer figuresshown_;         // since the run's figures were last shown
};
