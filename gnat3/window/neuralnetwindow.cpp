/*
 * The main window holds a central area with the template form built from allin, the view panes and
 * the check panel, plus the menus built from themenu, Edit and the window's own items. Buttons,
 * menu items and the Stop key all lead to command. command counts the command, looks it up in
 * windowcommands and runs it only when the session is idle or the entry allows it during a run. It
 * then updates the controls and refreshes the views. run_state_changed and event_pass keep the
 * controls, the timer and the figures in step with a run. Opening, New and closing go through
 * dropnet or can_close, which ask about unsaved changes first.
 */
#include "window/neuralnetwindow.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <array>
#include <utility>

#include "core/neterror.hpp"
#include "forms/filetextwindow.hpp"
#include "forms/helpwindow.hpp"
#include "forms/ids.hpp"
#include "forms/paramdialogs.hpp"
#include "forms/qtstrings.hpp"
#include "forms/rangeedit.hpp"
#include "panes/checkpanel.hpp"
#include "panes/resultsview.hpp"
#include "panes/viewpanes.hpp"
#include "textfiles/numformat.hpp"
#include "window/editmenu.hpp"
#include "window/menukeys.hpp"
#include "window/ownitems.hpp"
#include "window/templatemenu.hpp"
#include "window/tooltips.hpp"
#include "window/windowarea.hpp"
#include "window/windowcommands.hpp"
#include "window/windowsettings.hpp"
#include "window/windowtitle.hpp"

namespace {

// The desktop's opener shows a text file in the user's editor.
const QString editor_program = QStringLiteral("xdg-open");

} // namespace

// The order matters: the form must exist before create_menu, whose tooltips read it.
// update_controls needs stopkey_ from create_menu and check_ from create_views. settings_ comes
// last, once the area and chooser are set up.
neuralnetwindow::neuralnetwindow(std::unique_ptr<prompts> p)
    : prompts_(std::move(p)), session_(*this)
{
    setWindowIcon(networkicon());
    area_ = new windowarea(this);
    setCentralWidget(area_);
    // The epoch count and error are range fields used for their formats only.
    form_ = std::make_unique<dialogform>(
        area_->template_area(), allin,
        [](const controlentry& entry, QWidget* parent) -> QLineEdit* {
            // The epoch field is 6 wide and takes 1 to 999. The error field takes 0.0 to 9999.9.
            if (entry.id == allin_id::epoch_count)
                return new intrangeedit(parent, allin_id::epoch_count, 6, 1, 999);
            if (entry.id == allin_id::current_error)
                return new realrangeedit(parent, allin_id::current_error, 6, 0.0, 9999.9);
            return nullptr;
        });
    figures_ = std::make_unique<windowfigures>(*form_);
    area_->fit_template(form_->size());
    // The data file's name is shown, never typed: it is chosen or dropped.
    make_display(control<QLineEdit>(allin_id::data_file));
    create_menu();
    create_views();
    setAcceptDrops(true);
    connect_buttons();
    update_controls();
    fit_to_screen();
    settings_ = new windowsettings(*this, *area_, chooser_, *prompts_);
}

neuralnetwindow::~neuralnetwindow() = default;

QAction* neuralnetwindow::menu_item(int command) const { return menu_->item(command); }

QWidget* neuralnetwindow::template_area() const { return area_->template_area(); }

void neuralnetwindow::create_menu()
{
    menu_ = new templatemenu(menuBar(), themenu, [this](int id) { command(id); });
    add_edit_menu(*menu_, *menuBar());
    add_own_items(*menu_);
    apply_menu_keys(*menu_);
    stopkey_ = add_stop_key(*this);
    connect(stopkey_, &QAction::triggered, this, [this] { command(allin_id::stop); });
    apply_tooltips(*form_, [this](int id) { return menu_item(id); });
}

void neuralnetwindow::create_views()
{
    // Weights change through commands and, during a run, with each epoch.
    // Both counts only grow, so their sum changes whenever either does.
    const auto stamp = [this] { return (commandcount_ << 32) + session_.curve().changes(); };
    // The stamp puts commandcount_ above bit 32 and the curve's changes below it. For example, 3
    // commands and 5 curve changes give 3·2^32 + 5, and one more command changes the stamp even
    // when the curve has not changed.
    panes_ = new viewpanes(session_, stamp, area_);
    panes_->add_exports(
        chooser_, *prompts_,
        [this](const QString& caption, const std::string& path, std::string_view bytes) {
            return write_export(caption, path, bytes);
        },
        [this](const QString& s) { showstatus(s.toStdString()); });
    area_->set_panes(panes_->groups());
    check_ = new checkpanel([this](int id) { command(id); }, area_);
    area_->set_side(check_);
}

void neuralnetwindow::fit_to_screen()
{
    if (const QScreen* shown_on = screen())
        area_->fit_window(*this, shown_on->availableGeometry().size());
}

void neuralnetwindow::refresh_views()
{
    // The curve's maximum is copied from the training parameters on every refresh, so a new
    // maxerror takes effect at once.
    session_.curve().set_max_error(session_.trainparams().maxerror);
    panes_->refresh();
}

void neuralnetwindow::connect_buttons()
{
    for (const controlentry& entry : allin.controls) {
        if (entry.kind != controlkind::button && entry.kind != controlkind::bitmapbutton &&
            entry.kind != controlkind::checkbox)
            continue;
        auto* button = control<QAbstractButton>(entry.id);
        const int id = entry.id;
        if (button && id != allin_id::append) // Append is read, not obeyed
            connect(button, &QAbstractButton::clicked, this, [this, id] { command(id); });
    }
}

void neuralnetwindow::command(int id)
{
    // The count rises even for an unknown or refused command, so the weight pane always looks
    // again after one.
    ++commandcount_;
    const commandentry* c = windowcommands::find(id);
    // find may return null for an id without an entry. Nothing runs then, but the controls and
    // views are still updated. The command runs through a member pointer on this window.
    if (c && (session_.idle() || c->whilerunning == duringrun::allowed)) (this->*c->run)();
    update_controls();
    refresh_views();
}

void neuralnetwindow::update_controls()
{
    const bool running = !session_.idle();
    // Only locked entries change with the run state: their menu items are disabled and their
    // buttons hidden. The close button is greyed instead.
    for (const commandentry& c : windowcommands::table()) {
        if (c.whilerunning != duringrun::locked) continue;
        if (QAction* item = menu_item(c.command)) item->setEnabled(!running);
        if (QWidget* button = control(c.command)) {
            // The picture button is greyed; the text buttons go.
            if (c.command == allin_id::close_button)
                button->setEnabled(!running);
            else
                button->setVisible(!running);
        }
    }
    stopkey_->setEnabled(running);
    // Try input needs both an idle session and a network.
    if (QAction* tryitem = menu_item(ownitem_id::try_input))
        tryitem->setEnabled(!running && session_.network() != nullptr);
    control(allin_id::net_icon)->setVisible(session_.network() != nullptr);
    showlayercounts();
    control<QCheckBox>(allin_id::random)->setChecked(session_.randomorder);
    check_->set_running(running);
    show_check_figures();
    update_undo_items();
    show_window_title(*this, session_);
}

void neuralnetwindow::showstatus(std::string_view text)
{
    const QString shown = qt_text(text);
    control<QLabel>(allin_id::status)->setText(shown);
    // The status text goes to the label and, through status_shown, to anything connected.
    emit status_shown(shown);
}

void neuralnetwindow::reporterror(std::string_view text)
{
    // The box has no owner and no caption.
    prompts_->message(nullptr, QString(), qt_text(text), boxicon::none, boxbuttons::ok);
}

void neuralnetwindow::beep() { prompts_->beep(); }

bool neuralnetwindow::confirm(std::string_view caption, std::string_view question)
{
    return prompts_->message(this, qt_text(caption), qt_text(question), boxicon::question,
                             boxbuttons::yesno) == boxanswer::yes;
}

void neuralnetwindow::showlayercounts() { figures_->show_layer_counts(session_.network()); }

void neuralnetwindow::showparameters()
{
    if (session_.network()) figures_->show_parameters(session_.trainparams());
}

void neuralnetwindow::run_state_changed()
{
    update_controls();
    // The timer runs exactly while the session is busy. Once it is idle, one last refresh_views
    // shows the final state.
    panes_->follow_run(!session_.idle());
    show_check_figures();
    if (session_.idle()) refresh_views();
}

void neuralnetwindow::show_progress(std::int32_t epoch, double error)
{
    figures_->show_progress(epoch, error);
}

void neuralnetwindow::event_pass()
{
    // The figures change with every epoch, but the eye takes in a few a
    // second: shown ten times a second, not at every pass, their painting
    // leaves the run its time. The run's end shows its last figures.
    constexpr qint64 figures_interval = 100; // ms
    // Figures are shown on the first pass or after 100 ms have passed. For example, passes at 0,
    // 40, 90 and 130 ms show figures at 0 and 130 only.
    if (session_.loop_running() &&
        (!figuresshown_.isValid() || figuresshown_.elapsed() >= figures_interval)) {
        figuresshown_.start();
        show_progress(session_.epoch_shown(), session_.error_shown());
        show_check_figures();
        setWindowModified(session_.network() && session_.changed());
    }
    // Events are processed on every pass, shown or not, so Stop and other clicks reach the window
    // during a run.
    QCoreApplication::processEvents();
}

void neuralnetwindow::show_pattern(std::int32_t pattern) { figures_->show_pattern(pattern); }

void neuralnetwindow::show_run_error(std::optional<double> error)
{
    figures_->show_run_error(error);
}

bool neuralnetwindow::dropnet()
{
    // With no network there is nothing to lose, so dropping always succeeds.
    if (!session_.network()) return true;
    if (session_.changed()) {
        const boxanswer a = prompts_->message(this, QStringLiteral("This net has changed"),
                                              QStringLiteral("Do you want to save it ?"),
                                              boxicon::stop, boxbuttons::yesnocancel);
        // Only Cancel stops the drop. Both Yes and No go on to drop the network.
        if (a == boxanswer::cancel) return false;
        if (a == boxanswer::yes) save_as(); // whatever it achieves, the user has decided
    }
    // The network is kept for undo while it still exists, just before it is dropped.
    session_.keep_for_undo();
    session_.drop_network();
    update_controls();
    return true;
}

void neuralnetwindow::closedatafile()
{
    files_.closedatafile();
    session_.set_import_encoding(std::nullopt);
    control<QLineEdit>(allin_id::data_file)->clear();
    panes_->data_file_changed();
}

void neuralnetwindow::closelogfile()
{
    files_.closelogfile();
    control<QLineEdit>(allin_id::log_file)->clear();
}

void neuralnetwindow::closeEvent(QCloseEvent* event)
{
    // The close goes ahead only when can_close agrees, and the settings are saved only then.
    event->setAccepted(can_close());
    if (event->isAccepted()) settings_->save();
    update_controls();
}

bool neuralnetwindow::can_close()
{
    // A run in progress still uses the network, even after Stop: stop it and
    // stay open until it has returned.
    if (!session_.idle()) {
        session_.stop();
        return false;
    }
    if (session_.network() && session_.changed()) {
        const boxanswer a = prompts_->message(this, QStringLiteral("Net has changed..."),
                                              QStringLiteral("Lose your changes ?"),
                                              boxicon::question, boxbuttons::yesnokeep);
        // Any answer but Yes, such as No or Keep, keeps the window open.
        if (a != boxanswer::yes) return false;
        session_.drop_network();
        update_controls();
    }
    return true;
}

void neuralnetwindow::new_net()
{
    if (!dropnet()) return;
    session_.curve().clear();
    panes_->clear_results();
    figures_->clear_progress();
    control<QLineEdit>(allin_id::net_name)->clear();
    session_.forget_network_file();
    // A new network starts with no data file open.
    if (files_.dataopen()) closedatafile();
    makenet();
    if (session_.network()) {
        showlayercounts();
        // New built a deeper network with the functions its dialog chose.
        if (session_.three_layer()) session_.applytransfer();
    } else {
        showstatus("No Network");
        // A failure with a network error code set also shows that error.
        if (neterror != 0) showneterror();
    }
    update_controls();
}

void neuralnetwindow::makenet()
{
    dropnet();
    if (files_.dataopen()) closedatafile();
    const int result = run_param_dialog(
        *prompts_, [this] { return make_netspec_dialog(this, *prompts_, session_.netspec()); });
    // A result of zero or less means the dialog could not be shown. Only OK followed by a
    // successful make_network creates a network.
    if (result <= 0) reporterror("Could not open the dialog");
    if (result == idok && session_.make_network()) {
        showstatus("New network created");
        set_transfer();
    }
    // The result counts as unchanged whether or not a network was made.
    session_.set_changed(false);
}

void neuralnetwindow::open_net()
{
    std::string chosen = session_.begin_open();
    // chosen starts as the session's suggestion and is replaced by the user's choice. A false
    // return means the user cancelled, and nothing changes.
    if (!chooser_.choose(this, filedialogkind::open, filechooser::network,
                         QStringLiteral("Open network"), chosen))
        return;
    open_network_named(chosen);
}

void neuralnetwindow::open_as_chosen(filechooser::kind kind, const std::string& path)
{
    // The path is given to the chooser before the command and forgotten after it. This lets a
    // given file go through the same command, with its counting and updates, as a menu choice.
    chooser_.answer_next(kind, path);
    command(kind == filechooser::network ? menu_id::open_net : menu_id::data_file);
    chooser_.forget_answer();
}

void neuralnetwindow::open_network_named(const std::string& chosen)
{
    if (!dropnet()) return;
    session_.curve().clear();
    panes_->clear_results();
    figures_->clear_progress();
    chooser_.remember(filechooser::network, chosen);
    // An unreadable file leaves the name field as it was. A file without a network clears it. Only
    // a successful open goes on.
    switch (session_.open_network(chosen)) {
    case openoutcome::unreadable: return;
    case openoutcome::nonetwork: control<QLineEdit>(allin_id::net_name)->clear(); return;
    case openoutcome::opened: break;
    }
    update_controls();
    showparameters(); // the file's rate and momentum, which the dialog now holds
    control<QLineEdit>(allin_id::net_name)->setText(qt_text(chosen));
    if (files_.dataopen()) closedatafile();
}

void neuralnetwindow::save_net()
{
    if (!session_.network()) return;
    // A network that has no file name yet is saved through Save As.
    if (session_.netfilename().empty()) {
        save_as();
        return;
    }
    if (session_.save_network()) chooser_.remember(filechooser::network, session_.netfilename());
}

void neuralnetwindow::save_as()
{
    std::string chosen = session_.save_as_start();
    if (!chooser_.choose(this, filedialogkind::save, filechooser::network,
                         QStringLiteral("Save network as"), chosen))
        return;
    // If the session refuses the path, it is neither remembered nor shown.
    if (!session_.may_save_to(chosen)) return;
    chooser_.remember(filechooser::network, chosen);
    control<QLineEdit>(allin_id::net_name)->setText(qt_text(chosen));
    session_.save_to(chosen);
}

void neuralnetwindow::reset_net()
{
    // Results and progress are cleared only when idle with a network. During a run, only the
    // weights are reset here.
    session_.resetweights();
    // The answers shown were the old weights'.
    if (session_.idle() && session_.network()) panes_->clear_results();
    // A run shows its own progress at the next event pass.
    if (session_.idle() && session_.network()) figures_->clear_progress();
}

void neuralnetwindow::shake_net()
{
    session_.shake();
    // The answers shown were the old weights'.
    if (session_.idle() && session_.network()) panes_->clear_results();
}

void neuralnetwindow::train() { session_.train(); }

void neuralnetwindow::run() { session_.run(); }

void neuralnetwindow::stop() { session_.stop(); }

void neuralnetwindow::about()
{
    recorddialog dialog(this, aboutdlg, *prompts_, {});
    prompts_->run_dialog(dialog);
}

void neuralnetwindow::help()
{
    if (!help_) help_ = new helpwindow(this);
    help_->show_index();
}

void neuralnetwindow::runeditor(const std::string& name, bool editable)
{
    // The whole name as one argument: no shell ever sees it. Where no
    // program of the desktop can show the file, the window shows it itself.
    const QPointer<neuralnetwindow> self(this);
    // The callback may come after the window has closed. self is then null and nothing is shown.
    // When no program could show the file, a text window shows it with the reason.
    start_editor(editor_program, {qt_text(name)},
                 [self, name, editable](bool shown, const QString& why) {
                     if (shown || !self) return;
                     const QString reason = QStringLiteral("Could not find Notepad (") + why +
                                            QStringLiteral("), so the file is shown here.");
                     (new filetextwindow(self, *self->prompts_, name, editable, reason))->show();
                 });
}

void neuralnetwindow::edit_data()
{
    // Edit Data does nothing until a data file has been specified.
    if (files_.dataspecified()) runeditor(files_.datafilename(), true);
}

void neuralnetwindow::edit_log()
{
    // An empty name from log_to_show means there is no log to show.
    if (const std::string name = files_.log_to_show(); !name.empty()) runeditor(name, false);
}

void neuralnetwindow::exit_command() { close(); }

void neuralnetwindow::train_parameters()
{
    const int result = run_param_dialog(*prompts_, [this] {
        return make_trainparam_dialog(this, *prompts_, session_.trainparams());
    });
    // A result of zero or less means the dialog failed, and the parameters stay as they were.
    if (result <= 0) {
        reporterror("Insufficient memory");
        return;
    }
    // Cancelling, or having no network, leaves the session's parameters untouched.
    if (result != idok || !session_.network()) return;
    session_.apply_parameters();
    showparameters();
}

void neuralnetwindow::random_command()
{
    // The checkbox is the only source of the training order. It is copied here and shown back in
    // update_controls.
    session_.randomorder = control<QCheckBox>(allin_id::random)->isChecked();
}

void neuralnetwindow::not_implemented()
{
    prompts_->message(this, QStringLiteral("Bad Luck"), QStringLiteral("Not implemented"),
                      boxicon::none, boxbuttons::ok);
}
