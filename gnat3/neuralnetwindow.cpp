/*
 * Turns every menu item and form button into a numbered command and routes it through command().
 * command() looks the number up in a static table, runs the member handler unless a training run
 * is active and the row does not allow that, and then re-derives control state and repaints the
 * panes. A session object owns the network, files, parameters and error curve, and it is shared by
 * all the handlers. Handlers first ask the user through the prompts object, then call the session
 * and mirror the outcome into the form's fields. The panes live in a fixed dock under the form and
 * are repainted by a timer that runs only while a run is in progress.
 */
#include "neuralnetwindow.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <array>
#include <utility>
#include <vector>

#include "core/neterror.hpp"
#include "errorcurveview.hpp"
#include "helpwindow.hpp"
#include "ids.hpp"
#include "paramdialogs.hpp"
#include "rangeedit.hpp"
#include "resultsview.hpp"
#include "textfiles/numformat.hpp"
#include "weightview.hpp"

namespace {

// What a training run does with a command that arrives during it (through
// the event pass, between two patterns).
enum class duringrun {
    allowed, // changing the running network is the point of it
    refused, // would change the files or the network under the run
    locked,  // refused, and its menu item and button are out of reach
};

using handler = void (neuralnetwindow::*)();

// One dispatch row: a command number, the member to call, and what happens to it during a run.
// Several numbers can share one handler, such as a menu item and the button that does the same
// thing.
struct commandentry {
    int command;
    handler run;
    duringrun whilerunning;
};

using enum duringrun;

// Keys for the usual commands: New, Open, Save, Train, Gnat Help.
const std::array<std::pair<int, QKeySequence>, 5> shortcut_keys = {{
    {menu_id::new_net, QKeySequence(Qt::CTRL | Qt::Key_N)},
    {menu_id::open_net, QKeySequence(Qt::CTRL | Qt::Key_O)},
    {menu_id::save_net, QKeySequence(Qt::CTRL | Qt::Key_S)},
    {menu_id::train, QKeySequence(Qt::CTRL | Qt::Key_T)},
    {menu_id::help, QKeySequence(Qt::Key_F1)},
}};

// The desktop's opener shows a text file in the user's editor.
const QString editor_program = QStringLiteral("xdg-open");

QString qt_text(const std::string& s) { return QString::fromStdString(s); }
QString qt_text(std::string_view s)
{
    // A string_view need not end in a null character, so its length is passed explicitly.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A real as the parameter displays show it: 6:3, cut to 6 characters.
QString display_real(double x) { return qt_text(format_real(x, 6, 3).substr(0, 6)); }

// Returns the absolute folder of path. A relative path is resolved against the current directory,
// so "nets/a.ann" gives the current directory followed by "/nets".
std::string folder_of(const std::string& path)
{
    return QFileInfo(qt_text(path)).absolutePath().toStdString();
}

// The one local file a drag carries, or nothing.
QString dropped_file(const QMimeData* data)
{
    // Null data, a drag without URLs, or a drag carrying two or more files all give an empty
    // string.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    // A directory or a missing file also gives an empty string, which callers read as "nothing
    // acceptable".
    return info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace

// Every command by number: the menu's and the window's buttons. During a
// run a locked command's menu item is greyed and its button hidden (the
// picture button greyed); a Train during a run is told "Setup not
// complete !" by Train itself.
struct windowcommands {
    // find_command returns the first row whose number matches, so a number listed twice would only
    // ever reach its first handler.
    static constexpr auto table = std::to_array<commandentry>({
        {menu_id::new_net, &neuralnetwindow::new_net, locked},
        {menu_id::open_net, &neuralnetwindow::open_net, locked},
        {allin_id::read_net, &neuralnetwindow::open_net, locked},
        {menu_id::save_net, &neuralnetwindow::save_net, allowed},
        {allin_id::save_net, &neuralnetwindow::save_net, allowed},
        {menu_id::save_as, &neuralnetwindow::save_as, allowed},
        {menu_id::exit, &neuralnetwindow::exit_command, locked},
        {menu_id::train_parameters, &neuralnetwindow::train_parameters, allowed},
        {allin_id::parameters, &neuralnetwindow::train_parameters, allowed},
        {menu_id::set_transfer, &neuralnetwindow::set_transfer, allowed},
        {allin_id::set_transfer, &neuralnetwindow::set_transfer, allowed},
        {menu_id::data_file, &neuralnetwindow::choose_data_file, locked},
        {allin_id::data_open, &neuralnetwindow::choose_data_file, locked},
        {menu_id::log_file, &neuralnetwindow::choose_log_file, locked},
        {allin_id::log_open, &neuralnetwindow::choose_log_file, locked},
        {menu_id::train, &neuralnetwindow::train, allowed},
        {allin_id::train, &neuralnetwindow::train, allowed},
        {menu_id::run, &neuralnetwindow::run, locked},
        {menu_id::about, &neuralnetwindow::about, allowed},
        {menu_id::help, &neuralnetwindow::help, allowed},
        {menu_id::not_implemented, &neuralnetwindow::not_implemented, allowed},
        {allin_id::reset, &neuralnetwindow::reset_net, allowed},
        {allin_id::shake, &neuralnetwindow::shake_net, allowed},
        {allin_id::stop, &neuralnetwindow::stop, allowed},
        {allin_id::log_close, &neuralnetwindow::closelogfile, locked},
        {allin_id::data_close, &neuralnetwindow::closedatafile, locked},
        {allin_id::random, &neuralnetwindow::random_command, allowed},
        {allin_id::data_edit, &neuralnetwindow::edit_data, allowed},
        {allin_id::log_edit, &neuralnetwindow::edit_log, refused},
        {allin_id::close_button, &neuralnetwindow::exit_command, locked},
    });
};

namespace {

// A linear scan of the table. It returns null for an unknown number, which command() treats as
// doing nothing.
const commandentry* find_command(int id)
{
    for (const commandentry& c : windowcommands::table)
        if (c.command == id) return &c;
    return nullptr;
}

} // namespace

// The menu and form must both exist before update_controls runs last, because it reads both menu
// items and form controls.
neuralnetwindow::neuralnetwindow(std::unique_ptr<prompts> p)
    : prompts_(std::move(p)), session_(*this)
{
    setWindowTitle(qt_text(allin.caption));
    setWindowIcon(networkicon());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // The epoch count and error are range fields used for their formats only.
    form_ = std::make_unique<dialogform>(
        client, allin, [](const controlentry& entry, QWidget* parent) -> QLineEdit* {
            // Returning nullptr for the other entries lets the form build its ordinary line edit
            // for them.
            if (entry.id == allin_id::epoch_count)
                return new intrangeedit(parent, allin_id::epoch_count, 6, 1, 999);
            if (entry.id == allin_id::current_error)
                return new realrangeedit(parent, allin_id::current_error, 6, 0.0, 9999.9);
            return nullptr;
        });
    // Fixing the client's size keeps the dock added below from stretching or squeezing the form.
    client->setFixedSize(form_->size());
    create_menu();
    create_views();
    setAcceptDrops(true);
    connect_buttons();
    update_controls();
}

neuralnetwindow::~neuralnetwindow() = default;

// Returns null for numbers that only have a button and no menu item; callers test for this.
QAction* neuralnetwindow::menu_item(int command) const
{
    const auto it = menuitems_.find(command);
    return it == menuitems_.end() ? nullptr : it->second;
}

void neuralnetwindow::create_menu()
{
    QMenuBar* bar = menuBar();
    QMenu* popup = nullptr;
    // Walks the flat menu description in order. A popup entry opens a submenu that collects the
    // following items, and popupend closes it, so any later items go straight onto the bar.
    for (const menuentry& entry : themenu) {
        const QString text = qt_text(entry.text);
        switch (entry.kind) {
        case menukind::popup:
            if (entry.rightaligned) {
                // Help sits at the right end of the bar.
                auto* corner = new QMenuBar(bar);
                popup = corner->addMenu(text);
                bar->setCornerWidget(corner, Qt::TopRightCorner);
            } else {
                popup = bar->addMenu(text);
            }
            break;
        case menukind::popupend: popup = nullptr; break;
        // A separator outside a popup is dropped, since the bar itself gets none.
        case menukind::separator:
            if (popup) popup->addSeparator();
            break;
        case menukind::item: {
            // An item outside any popup becomes a top-level action on the bar.
            QAction* action = popup ? popup->addAction(text) : bar->addAction(text);
            const int id = entry.command;
            connect(action, &QAction::triggered, this, [this, id] { command(id); });
            // A later item with the same number replaces the earlier one in the map, although both
            // stay connected to command().
            menuitems_[id] = action;
            break;
        }
        }
    }
    // Shortcuts on the menu items themselves, so that a greyed item blocks
    // its key as well.
    for (const auto& [id, key] : shortcut_keys)
        if (QAction* action = menu_item(id)) action->setShortcut(key);
}

void neuralnetwindow::create_views()
{
    // A dock below the central widget leaves the template's area as it is.
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("views"));
    // With no features and an empty title widget, the dock cannot be moved, floated or closed, and
    // it shows no title.
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    auto* pane = new QWidget(dock);
    auto* grid = new QGridLayout(pane);
    curvepane_ = new errorcurveview(session_.curve(), pane);
    // The weight pane gets a getter rather than a pointer, so it always sees the session's current
    // network, including null after a drop.
    weightpane_ = new weightview([this] { return std::as_const(session_).network(); }, pane);
    resultspane_ = new resultsview(pane);
    grid->addWidget(curvepane_, 0, 0);
    grid->addWidget(weightpane_, 0, 1);
    // The results pane spans both columns of the second row.
    grid->addWidget(resultspane_, 1, 0, 1, 2);
    dock->setWidget(pane);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    viewtimer_ = new QTimer(this);
    // The timer is only configured here; run_state_changed starts and stops it.
    viewtimer_->setInterval(view_interval);
    connect(viewtimer_, &QTimer::timeout, this, &neuralnetwindow::refresh_views);
}

// The weight pane gets a stamp built from the command count in the upper 32 bits XOR-ed with the
// curve's change count. For example, 3 commands and 7 changes give 0x300000007. The stamp moves
// whenever either count moves, as long as the change count stays below 2^32.
void neuralnetwindow::refresh_views()
{
    errorcurve& curve = session_.curve();
    // The maximum error is copied on every refresh, so a change of parameters appears on the curve
    // without any extra call.
    curve.set_max_error(session_.trainparams().maxerror);
    curvepane_->refresh();
    // Weights change through commands and, during a run, with each epoch.
    weightpane_->refresh((commandcount_ << 32) ^ curve.changes());
}

// Only push buttons, picture buttons and checkboxes are wired up; other control kinds never issue
// commands.
void neuralnetwindow::connect_buttons()
{
    for (const controlentry& entry : allin.controls) {
        if (entry.kind != controlkind::button && entry.kind != controlkind::bitmapbutton &&
            entry.kind != controlkind::checkbox)
            continue;
        auto* button = control<QAbstractButton>(entry.id);
        const int id = entry.id;
        // The Append checkbox stays unconnected because choose_log_file reads its state when a log
        // is chosen.
        if (button && id != allin_id::append) // Append is read, not obeyed
            connect(button, &QAbstractButton::clicked, this, [this, id] { command(id); });
    }
}

// The count goes up even for unknown or refused numbers, and both the control update and the
// repaint always follow.
void neuralnetwindow::command(int id)
{
    ++commandcount_;
    const commandentry* c = find_command(id);
    // During a run, a refused or locked command is silently skipped.
    if (c && (session_.idle() || c->whilerunning == duringrun::allowed)) (this->*c->run)();
    update_controls();
    refresh_views();
}

// Only locked rows are touched. A command number can have both a menu item and a form control, and
// both are updated.
void neuralnetwindow::update_controls()
{
    const bool running = !session_.idle();
    for (const commandentry& c : windowcommands::table) {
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
    // The network icon shows exactly when a network exists.
    control(allin_id::net_icon)->setVisible(session_.network() != nullptr);
    // The checkbox is written back from the session's flag, so it always mirrors the session.
    control<QCheckBox>(allin_id::random)->setChecked(session_.randomorder);
}

void neuralnetwindow::showstatus(const QString& text)
{
    control<QLabel>(allin_id::status)->setText(text);
    // The signal carries every status text to outside observers as well as to the label.
    emit status_shown(text);
}

void neuralnetwindow::showstatus(std::string_view text) { showstatus(qt_text(text)); }

void neuralnetwindow::reporterror(const QString& text)
{
    // The message has no parent and an empty title.
    prompts_->message(nullptr, QString(), text, boxicon::none, boxbuttons::ok);
}

void neuralnetwindow::reporterror(std::string_view text) { reporterror(qt_text(text)); }

void neuralnetwindow::beep() { prompts_->beep(); }

void neuralnetwindow::showlayercounts()
{
    const backpropnet* net = session_.network();
    // With no network, the previous counts stay in their labels.
    if (!net) return;
    const std::array<std::pair<int, const neuronfield*>, 3> counts = {
        {{allin_id::in_count, net->infield},
         {allin_id::hidden_count, net->hiddenfield},
         {allin_id::out_count, net->outfield}}};
    for (const auto& [id, field] : counts) {
        // A missing layer field shows as 0.
        const long long n = field ? field->count() : 0;
        control<QLabel>(id)->setText(qt_text(format_int(n, 0)));
    }
}

void neuralnetwindow::showparameters()
{
    // Without a network the fields keep their old texts.
    if (!session_.network()) return;
    const ::trainparams& p = session_.trainparams();
    const std::array<std::pair<int, QString>, 7> shown = {{
        {allin_id::learn_rate, display_real(p.learnrate)},
        {allin_id::progress_rate, display_real(p.learnrate)},
        {allin_id::momentum, display_real(p.momentum)},
        {allin_id::progress_momentum, display_real(p.momentum)},
        {allin_id::epoch_size, QStringLiteral("None")},
        {allin_id::max_error, display_real(p.maxerror)},
        {allin_id::max_iterations, qt_text(format_int(p.maxiterations, 0))},
    }};
    for (const auto& [id, text] : shown)
        control<QLineEdit>(id)->setText(text);
}

// A run starting switches on the timed repaint. When a run ends, the timer stops and one last
// refresh shows the final epoch.
void neuralnetwindow::run_state_changed()
{
    update_controls();
    if (!session_.idle()) {
        viewtimer_->start();
        return;
    }
    viewtimer_->stop();
    refresh_views();
}

void neuralnetwindow::show_progress(std::int32_t epoch, double error)
{
    // Writing with the set direction puts the value into the edit, using the format and range
    // given to it in the constructor.
    control<intrangeedit>(allin_id::epoch_count)->transferfield(&epoch, transferdirection::set);
    control<realrangeedit>(allin_id::current_error)->transferfield(&error, transferdirection::set);
}

void neuralnetwindow::event_pass()
{
    // Progress is shown only while the epoch loop runs. processEvents then dispatches pending
    // clicks, which pass through command() and its during-run rules.
    if (session_.loop_running()) show_progress(session_.epoch_shown(), session_.error_shown());
    QCoreApplication::processEvents();
}

void neuralnetwindow::show_pattern(std::int32_t pattern)
{
    // A pattern number is shown in the same field the epoch count uses.
    control<intrangeedit>(allin_id::epoch_count)->transferfield(&pattern, transferdirection::set);
}

void neuralnetwindow::show_results(std::string_view title, const resultstable& results)
{
    resultspane_->show_results(qt_text(title), results);
}

// Returns true when there is no network or once it has been dropped, and false only when the user
// cancels. Answering Yes runs Save As and then drops the net whether or not it was saved;
// answering No drops it unsaved.
bool neuralnetwindow::dropnet()
{
    if (!session_.network()) return true;
    if (session_.changed()) {
        const boxanswer a = prompts_->message(this, QStringLiteral("This net has changed"),
                                              QStringLiteral("Do you want to save it ?"),
                                              boxicon::stop, boxbuttons::yesnocancel);
        if (a == boxanswer::cancel) return false;
        if (a == boxanswer::yes) save_as(); // whatever it achieves, the user has decided
    }
    session_.drop_network();
    update_controls();
    return true;
}

void neuralnetwindow::closedatafile()
{
    session_.files().closedatafile();
    control<QLineEdit>(allin_id::data_file)->clear();
}

void neuralnetwindow::closelogfile()
{
    session_.files().closelogfile();
    control<QLineEdit>(allin_id::log_file)->clear();
}

// The controls are updated afterwards, because can_close may have stopped a run or dropped the
// network.
void neuralnetwindow::closeEvent(QCloseEvent* event)
{
    if (can_close())
        event->accept();
    else
        event->ignore();
    update_controls();
}

bool neuralnetwindow::can_close()
{
    // A run in progress still uses the network, even after Stop: stop it and
    // stay open until it has returned.
    if (!session_.idle()) {
        // The first close during a run only asks the run to stop and keeps the window open; the
        // user has to close again once the run has returned.
        session_.stop();
        return false;
    }
    if (session_.network() && session_.changed()) {
        const boxanswer a = prompts_->message(this, QStringLiteral("Net has changed..."),
                                              QStringLiteral("Lose your changes ?"),
                                              boxicon::question, boxbuttons::yesno);
        // Any answer other than Yes keeps the window and the network.
        if (a != boxanswer::yes) return false;
        session_.drop_network();
        update_controls();
    }
    return true;
}

bool neuralnetwindow::choose_file_in(filedialogkind kind, const std::string& folder,
                                     std::string& name)
{
    // The dialog starts in the folder of the last file of its kind.
    std::string start = name;
    if (!folder.empty() && QFileInfo(qt_text(name)).fileName() == qt_text(name))
        start = folder + "/" + name;
    // The dialog edits start in place, and name is left untouched when the user cancels.
    if (!prompts_->choose_file(this, kind, start)) return false;
    name = start;
    return true;
}

void neuralnetwindow::new_net()
{
    // If the user cancels the save question, nothing is cleared.
    if (!dropnet()) return;
    session_.curve().clear();
    resultspane_->clear_results();
    control<QLineEdit>(allin_id::net_name)->clear();
    session_.forget_network_file();
    if (session_.files().dataopen()) closedatafile();
    makenet();
    if (session_.network()) {
        showlayercounts();
        session_.applytransfer();
    } else {
        showstatus(QStringLiteral("No Network"));
        // The network error is reported only when one was recorded.
        if (neterror != 0) showneterror();
    }
    update_controls();
}

void neuralnetwindow::makenet()
{
    dropnet();
    if (session_.files().dataopen()) closedatafile();
    std::unique_ptr<paramdialog> dialog;
    int result = 0;
    // Running out of memory while building or running the dialog counts as a failed dialog, result
    // 0.
    try {
        dialog = make_netspec_dialog(this, *prompts_, session_.netspec());
        result = prompts_->run_dialog(*dialog);
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (result <= 0) reporterror(QStringLiteral("Could not open the dialog"));
    // The network is built only when the user confirmed with OK, and the transfer dialog follows
    // only if the build succeeds.
    if (result == idok && session_.make_network()) {
        showstatus(QStringLiteral("New network created"));
        set_transfer();
    }
    // A freshly made network counts as unchanged, so dropping it right away asks nothing.
    session_.set_changed(false);
}

void neuralnetwindow::open_net()
{
    std::string chosen = session_.begin_open();
    // The file is chosen before the current net is dropped, so cancelling the dialog leaves
    // everything as it was.
    if (!choose_file_in(filedialogkind::open, netfolder_, chosen)) return;
    if (!dropnet()) return;
    session_.curve().clear();
    resultspane_->clear_results();
    // The folder is remembered even when the open then fails.
    netfolder_ = folder_of(chosen);
    switch (session_.open_network(chosen)) {
    // On an unreadable file the name field keeps its old text.
    case openoutcome::unreadable: return;
    case openoutcome::nonetwork: control<QLineEdit>(allin_id::net_name)->clear(); return;
    case openoutcome::opened: break;
    }
    update_controls();
    showlayercounts();
    control<QLineEdit>(allin_id::net_name)->setText(qt_text(chosen));
    // A newly opened net starts without the previous data file.
    if (session_.files().dataopen()) closedatafile();
}

void neuralnetwindow::save_net()
{
    if (!session_.network()) return;
    // A net that has never had a file name goes through Save As instead.
    if (session_.netfilename().empty()) {
        save_as();
        return;
    }
    // The folder is remembered only after a successful save.
    if (session_.save_network()) netfolder_ = folder_of(session_.netfilename());
}

void neuralnetwindow::save_as()
{
    std::string chosen = session_.save_as_start();
    if (!choose_file_in(filedialogkind::save, netfolder_, chosen)) return;
    // The folder and the name field are updated before the save, whatever its outcome.
    netfolder_ = folder_of(chosen);
    control<QLineEdit>(allin_id::net_name)->setText(qt_text(chosen));
    session_.save_to(chosen);
}

void neuralnetwindow::reset_net() { session_.resetweights(); }

void neuralnetwindow::shake_net() { session_.shake(); }

void neuralnetwindow::choose_data_file()
{
    if (session_.files().dataopen()) closedatafile();
    std::string chosen = session_.files().begin_data_choice();
    // Cancelling the dialog also makes the session forget the data choice, so no data file remains
    // specified.
    if (!choose_file_in(filedialogkind::open, datafolder_, chosen)) {
        session_.files().forget_data_file();
        return;
    }
    use_data_file(chosen);
}

void neuralnetwindow::use_data_file(const std::string& name)
{
    datafolder_ = folder_of(name);
    control<QLineEdit>(allin_id::data_file)->setText(qt_text(name));
    session_.files().use_data_file(name);
}

void neuralnetwindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a single local file offered while idle shows as droppable.
    if (session_.idle() && !dropped_file(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void neuralnetwindow::dropEvent(QDropEvent* event)
{
    // Refused during a run exactly as the data Open command is.
    const QString name = dropped_file(event->mimeData());
    // Both checks are repeated because a run may have started between the drag entering and the
    // drop.
    if (name.isEmpty() || !session_.idle()) return;
    event->acceptProposedAction();
    if (session_.files().dataopen()) closedatafile();
    use_data_file(name.toStdString());
    // A drop does not pass through command(), so the controls are updated here.
    update_controls();
}

void neuralnetwindow::choose_log_file()
{
    // An open log has to be closed, with the user's consent, before another one is chosen.
    if (session_.files().logopen()) {
        const boxanswer a = prompts_->message(this, QStringLiteral("Logfile is open !"),
                                              QStringLiteral("Do you want to close it ?"),
                                              boxicon::stop, boxbuttons::yesno);
        if (a != boxanswer::yes) return;
        closelogfile();
        showstatus(QStringLiteral("Logfile closed"));
    }
    std::string chosen = session_.files().begin_log_choice();
    if (!choose_file_in(filedialogkind::openornew, logfolder_, chosen)) return;
    logfolder_ = folder_of(chosen);
    control<QLineEdit>(allin_id::log_file)->setText(qt_text(chosen));
    // The Append checkbox is read at the moment the log is chosen.
    session_.files().use_log_file(chosen, control<QCheckBox>(allin_id::append)->isChecked());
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
    // The help window is made once, as a child of this window, and reused after that.
    if (!help_) help_ = new helpwindow(this);
    help_->show_index();
}

void neuralnetwindow::runeditor(const std::string& name)
{
    // The whole name as one argument: no shell ever sees it.
    if (!start_editor(editor_program, {qt_text(name)}))
        reporterror(QStringLiteral("Could not find Notepad"));
}

void neuralnetwindow::edit_data()
{
    if (session_.files().dataspecified()) runeditor(session_.files().datafilename());
}

void neuralnetwindow::edit_log()
{
    // An empty name means there is no log to show, and nothing is started.
    if (const std::string name = session_.files().log_to_show(); !name.empty()) runeditor(name);
}

// close() goes through closeEvent, so the same stop and save checks apply.
void neuralnetwindow::exit_command() { close(); }

void neuralnetwindow::train_parameters()
{
    std::unique_ptr<paramdialog> dialog;
    int result = 0;
    try {
        // The dialog runs even with no network, but its values are applied only with a network and
        // OK.
        dialog = make_trainparam_dialog(this, *prompts_, session_.trainparams());
        result = prompts_->run_dialog(*dialog);
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (result <= 0) {
        reporterror(QStringLiteral("Insufficient memory"));
        return;
    }
    if (result != idok || !session_.network()) return;
    session_.apply_parameters();
    showparameters();
}

void neuralnetwindow::set_transfer()
{
    if (!session_.network()) return;
    std::unique_ptr<recorddialog> dialog;
    try {
        dialog = make_transfer_dialog(this, *prompts_, session_.transferchoice());
    } catch (const std::bad_alloc&) {
        // If memory runs out while building the dialog, the command returns without a message.
        return;
    }
    const int result = prompts_->run_dialog(*dialog);
    if (result <= 0) {
        reporterror(QStringLiteral("Could not open dialog"));
        return;
    }
    if (result == idok) session_.applytransfer();
}

void neuralnetwindow::random_command()
{
    // A click has already toggled the box, so its new state is copied into the session.
    session_.randomorder = control<QCheckBox>(allin_id::random)->isChecked();
}

void neuralnetwindow::not_implemented()
{
    prompts_->message(this, QStringLiteral("Bad Luck"), QStringLiteral("Not implemented"),
                      boxicon::none, boxbuttons::ok);
}
