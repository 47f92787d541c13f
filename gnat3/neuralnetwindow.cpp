#include "neuralnetwindow.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <array>
#include <utility>
#include <vector>

#include "core/transfer.hpp"
#include "errorcurveview.hpp"
#include "paramdialogs.hpp"
#include "rangeedit.hpp"
#include "resultsview.hpp"
#include "runerrors.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/numformat.hpp"
#include "weightview.hpp"

namespace {

using handler = void (neuralnetwindow::*)();

struct commandentry {
    int command;
    handler run;
};

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// A real as the parameter displays show it: 6:3, cut to 6 characters.
QString displayreal(double x) { return QString::fromStdString(format_real(x, 6, 3).substr(0, 6)); }

// Controls and menu items that a training run locks.
constexpr std::array lockedbuttons = {204, 212, 213, 209, 211}; // hidden
// New, Open and Exit; Run and the data and log choices too, since changing
// files or running the net in the middle of an epoch would corrupt the run.
// (130, greyed by tradition, has no item.)
constexpr std::array lockeditems = {24340, 110, 105, 155, 140, 145};

// Keys for the usual commands: New, Open, Save, Train, Gnat Help.
std::vector<std::pair<int, QKeySequence>> shortcuts()
{
    return {{105, QKeySequence(Qt::CTRL | Qt::Key_N)},
            {110, QKeySequence(Qt::CTRL | Qt::Key_O)},
            {115, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {150, QKeySequence(Qt::CTRL | Qt::Key_T)},
            {102, QKeySequence(Qt::Key_F1)}};
}

} // namespace

std::pair<std::uint8_t, std::uint8_t> transfernumbers(const transferchoice& choice)
{
    // The radio buttons of each group, in order.
    constexpr std::array<std::uint8_t, 3> numbers = {tanh_signal, sigmoid_signal, linear_signal};
    std::uint8_t hidden = sigmoid_signal; // a group without a check keeps the network's own
    for (std::size_t k = 0; k < 3; ++k)
        if (choice[k] == 1) hidden = numbers[k];
    std::uint8_t output = hidden;
    for (std::size_t k = 0; k < 3; ++k)
        if (choice[3 + k] == 1) output = numbers[k];
    return {hidden, output};
}

neuralnetwindow::neuralnetwindow(std::unique_ptr<prompts> p) : prompts_(std::move(p))
{
    setWindowTitle(QString::fromUtf8(allin.caption.data(), allin.caption.size()));
    setWindowIcon(networkicon());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    // 406 and 408 are range fields used for their formats only.
    form_ = std::make_unique<dialogform>(
        client, allin, [](const controlentry& entry, QWidget* parent) -> QLineEdit* {
            if (entry.id == 406) return new intrangeedit(parent, 406, 6, 1, 999);
            if (entry.id == 408) return new realrangeedit(parent, 408, 6, 0.0, 9999.9);
            return nullptr;
        });
    client->setFixedSize(form_->size());
    createmenu();
    createviews();
    setAcceptDrops(true);
    connectbuttons();
    updatecontrols();
    record_run_errors();
}

neuralnetwindow::~neuralnetwindow()
{
    net.reset();
    if (dataopen) datafile.close();
    if (logopen) logfile.close();
    ioresult(); // nobody is left to tell
}

QAction* neuralnetwindow::menuitem(int command) const
{
    const auto it = menuitems_.find(command);
    return it == menuitems_.end() ? nullptr : it->second;
}

void neuralnetwindow::createmenu()
{
    QMenuBar* bar = menuBar();
    QMenu* popup = nullptr;
    for (const menuentry& entry : themenu) {
        const QString text = QString::fromUtf8(entry.text.data(), entry.text.size());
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
        case menukind::separator:
            if (popup) popup->addSeparator();
            break;
        case menukind::item: {
            QAction* action = popup ? popup->addAction(text) : bar->addAction(text);
            const int id = entry.command;
            connect(action, &QAction::triggered, this, [this, id] { command(id); });
            menuitems_[id] = action;
            break;
        }
        }
    }
    // Shortcuts on the menu items themselves, so that a greyed item blocks
    // its key as well.
    for (const auto& [id, key] : shortcuts())
        if (QAction* action = menuitem(id)) action->setShortcut(key);
}

void neuralnetwindow::createviews()
{
    // A dock below the central widget leaves the template's area as it is.
    auto* dock = new QDockWidget(this);
    dock->setObjectName(QStringLiteral("views"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    auto* pane = new QWidget(dock);
    auto* grid = new QGridLayout(pane);
    curvepane_ = new errorcurveview(pane);
    weightpane_ =
        new weightview([this] { return static_cast<const backpropnet*>(net.get()); }, pane);
    resultspane_ = new resultsview(pane);
    grid->addWidget(curvepane_, 0, 0);
    grid->addWidget(weightpane_, 0, 1);
    grid->addWidget(resultspane_, 1, 0, 1, 2);
    dock->setWidget(pane);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    curve_ = &curvepane_->curve();
    viewtimer_ = new QTimer(this);
    viewtimer_->setInterval(viewinterval);
    connect(viewtimer_, &QTimer::timeout, this, &neuralnetwindow::refreshviews);
}

void neuralnetwindow::refreshviews()
{
    curve_->setmaxerror(trainparams.maxerror);
    curvepane_->refresh();
    // Weights change through commands and, during a run, with each epoch.
    weightpane_->refresh((commandcount_ << 32) ^ curve_->changes());
}

void neuralnetwindow::connectbuttons()
{
    for (const controlentry& entry : allin.controls) {
        if (entry.kind != controlkind::button && entry.kind != controlkind::bitmapbutton &&
            entry.kind != controlkind::checkbox)
            continue;
        auto* button = control<QAbstractButton>(entry.id);
        const int id = entry.id;
        if (button && id != 215) // Append is read, not obeyed
            connect(button, &QAbstractButton::clicked, this, [this, id] { command(id); });
    }
}

void neuralnetwindow::command(int id)
{
    static constexpr auto commands = std::to_array<commandentry>({
        {105, &neuralnetwindow::newnet},           // New
        {110, &neuralnetwindow::opennet},          // Open
        {204, &neuralnetwindow::opennet},          // Read Net = Open
        {115, &neuralnetwindow::savenet},          // Save
        {203, &neuralnetwindow::savenet},          // Save Net = Save
        {120, &neuralnetwindow::saveas},           // Save As
        {24340, &neuralnetwindow::exitcommand},    // Exit
        {132, &neuralnetwindow::trainparameters},  // Training parameters
        {214, &neuralnetwindow::trainparameters},  // Parameters...
        {133, &neuralnetwindow::settransfer},      // Set transfer function
        {216, &neuralnetwindow::settransfer},      // Set Transfer
        {140, &neuralnetwindow::choosedatafile},   // Input file
        {212, &neuralnetwindow::choosedatafile},   // data Open = Input file
        {145, &neuralnetwindow::chooselogfile},    // Output file
        {209, &neuralnetwindow::chooselogfile},    // log Open = Output file
        {150, &neuralnetwindow::train},            // Train
        {207, &neuralnetwindow::train},            // Train... = Train
        {155, &neuralnetwindow::run},              // Run
        {101, &neuralnetwindow::about},            // About
        {102, &neuralnetwindow::help},             // Gnat Help
        {160, &neuralnetwindow::notimplemented},   // no item issues it
        {201, &neuralnetwindow::resetnet},         // Reset...
        {202, &neuralnetwindow::shakenet},         // Shake
        {205, &neuralnetwindow::stop},             // Stop
        {211, &neuralnetwindow::closelogcommand},  // log Close
        {213, &neuralnetwindow::closedatacommand}, // data Close
        {217, &neuralnetwindow::randomcommand},    // Random
        {218, &neuralnetwindow::editdata},         // data Edit
        {219, &neuralnetwindow::editlog},          // log Edit
        {2, &neuralnetwindow::closebutton},        // the bitmap close button
    });
    ++commandcount_;
    for (const commandentry& c : commands)
        if (c.command == id) {
            (this->*c.run)();
            break;
        }
    updatecontrols();
    refreshviews();
}

void neuralnetwindow::updatecontrols()
{
    const bool locked = trainrunning_;
    for (int id : lockedbuttons)
        control(id)->setVisible(!locked);
    control(2)->setEnabled(!locked);
    for (int id : lockeditems)
        menuitem(id)->setEnabled(!locked);
    control(651)->setVisible(neticonshown_);
    control<QCheckBox>(217)->setChecked(randomorder);
}

void neuralnetwindow::showstatus(const QString& text)
{
    control<QLabel>(210)->setText(text);
    emit statusshown(text);
}

void neuralnetwindow::showneticon(bool show)
{
    neticonshown_ = show;
    updatecontrols();
}

void neuralnetwindow::showlayercounts()
{
    if (!net) return;
    const std::array<std::pair<int, const neuronfield*>, 3> counts = {
        {{600, net->infield}, {610, net->hiddenfield}, {615, net->outfield}}};
    for (const auto& [id, field] : counts) {
        const long long n = field ? field->count() : 0;
        control<QLabel>(id)->setText(QString::fromStdString(format_int(n, 0)));
    }
}

void neuralnetwindow::showparameters()
{
    if (!net) return;
    control<QLineEdit>(300)->setText(displayreal(net->learnrate));
    control<QLineEdit>(409)->setText(displayreal(net->learnrate));
    control<QLineEdit>(301)->setText(displayreal(net->momentum));
    control<QLineEdit>(404)->setText(displayreal(net->momentum));
    control<QLineEdit>(302)->setText(QStringLiteral("None"));
    control<QLineEdit>(303)->setText(displayreal(trainparams.maxerror));
    control<QLineEdit>(304)->setText(
        QString::fromStdString(format_int(trainparams.maxiterations, 0)));
}

void neuralnetwindow::applytransfer()
{
    if (!net) return;
    const auto [hidden, output] = transfernumbers(transferchoice);
    net->setfieldsignal(net->hiddenfield, hidden);
    net->setfieldsignal(net->outfield, output);
}

bool neuralnetwindow::dropnet()
{
    if (!net) return true;
    if (netchanged) {
        const boxanswer a = prompts_->message(this, QStringLiteral("This net has changed"),
                                              QStringLiteral("Do you want to save it ?"),
                                              boxicon::stop, boxbuttons::yesnocancel);
        if (a == boxanswer::cancel) return false;
        if (a == boxanswer::yes) saveas(); // whatever it achieves, the user has decided
    }
    net.reset();
    showneticon(false);
    return true;
}

void neuralnetwindow::closedatafile()
{
    if (dataopen) datafile.close();
    ioresult(); // a file read from has nothing to lose on closing
    dataopen = false;
    dataspecified = false;
    control<QLineEdit>(401)->clear();
}

void neuralnetwindow::closelogfile()
{
    bool failed = false;
    if (logopen) {
        logfile.close();
        failed = ioresult() != 0;
    }
    logopen = false;
    logspecified = false;
    control<QLineEdit>(402)->clear();
    lastlogname = logfilename;
    // The log's last lines are written here: a failure must not pass unseen.
    if (failed) reporterror(QStringLiteral("Could not write the log file ") + qtext(logfilename));
}

void neuralnetwindow::reporterror(const QString& text)
{
    prompts_->message(nullptr, QString(), text, boxicon::none, boxbuttons::ok);
}

void neuralnetwindow::pumpnow()
{
    showprogress();
    QCoreApplication::processEvents();
    nextpump_ = coarseclock() + pumpinterval;
}

void neuralnetwindow::begintrainlockout()
{
    trainrunning_ = true;
    updatecontrols();
    viewtimer_->start();
}

void neuralnetwindow::endtrainlockout()
{
    trainrunning_ = false;
    viewtimer_->stop();
    updatecontrols();
    refreshviews();
}

void neuralnetwindow::closeEvent(QCloseEvent* event)
{
    if (canclose())
        event->accept();
    else
        event->ignore();
    updatecontrols();
}

bool neuralnetwindow::canclose()
{
    // A run in progress still uses the network, even after Stop: stop it and
    // stay open until it has returned.
    if (training || trainrunning_) {
        stop();
        return false;
    }
    if (net && netchanged) {
        const boxanswer a = prompts_->message(this, QStringLiteral("Net has changed..."),
                                              QStringLiteral("Lose your changes ?"),
                                              boxicon::question, boxbuttons::yesno);
        if (a != boxanswer::yes) return false;
        net.reset();
        showneticon(false);
    }
    return true;
}

void neuralnetwindow::exitcommand()
{
    if (training) return;
    close();
}

void neuralnetwindow::trainparameters()
{
    std::unique_ptr<paramdialog> dialog;
    int result = 0;
    try {
        dialog = maketrainparamdialog(this, *prompts_, trainparams);
        result = prompts_->rundialog(*dialog);
    } catch (const std::bad_alloc&) {
        result = 0;
    }
    if (result <= 0) {
        reporterror(QStringLiteral("Insufficient memory"));
        return;
    }
    if (result != idok || !net) return;
    net->learnrate = trainparams.learnrate;
    net->momentum = trainparams.momentum;
    showparameters();
}

void neuralnetwindow::settransfer()
{
    if (!net) return;
    std::unique_ptr<recorddialog> dialog;
    try {
        dialog = maketransferdialog(this, *prompts_, transferchoice);
    } catch (const std::bad_alloc&) {
        return;
    }
    const int result = prompts_->rundialog(*dialog);
    if (result <= 0) {
        reporterror(QStringLiteral("Could not open dialog"));
        return;
    }
    if (result == idok) applytransfer();
}

void neuralnetwindow::closedatacommand() { closedatafile(); }
void neuralnetwindow::closelogcommand() { closelogfile(); }

void neuralnetwindow::randomcommand() { randomorder = control<QCheckBox>(217)->isChecked(); }

void neuralnetwindow::closebutton() { close(); }

void neuralnetwindow::notimplemented()
{
    prompts_->message(this, QStringLiteral("Bad Luck"), QStringLiteral("Not implemented"),
                      boxicon::none, boxbuttons::ok);
}
