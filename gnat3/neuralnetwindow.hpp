#pragma once

#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "backprop/backpropnet.hpp"
#include "dialogform.hpp"
#include "errorcurve.hpp"
#include "prompts.hpp"
#include "records.hpp"
#include "textfiles/textfile.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

class QAction;
class QCloseEvent;
class QTimer;
class errorcurveview;
class helpwindow;
class resultsview;
class weightview;

// Starts a program detached, with its arguments passed as they are (no
// shell); false when it could not be started.
using programstarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// The real starter: QProcess::startDetached.
bool startdetached(const QString& program, const QStringList& arguments);

// The transfer numbers (hidden, output) that a transfer choice stands for:
// tanh 2, sigmoid 5, linear 0; a later checked state in a group overrides an
// earlier one, and the output number starts from the hidden one.
std::pair<std::uint8_t, std::uint8_t> transfernumbers(const transferchoice& choice);

// The main window: the one network, the files and parameters of a training
// run, and the controls that show them. Every menu item and button arrives as
// a command number (command()); updatecontrols() derives every control's
// enabled and visible state from the fields below.
class neuralnetwindow : public QMainWindow {
    Q_OBJECT
public:
    explicit neuralnetwindow(std::unique_ptr<prompts> p = std::make_unique<widgetprompts>());
    ~neuralnetwindow() override;

    // Runs command number id; unknown numbers do nothing.
    void command(int id);

    QWidget* control(int id) const { return form_->control(id); }
    template <class W> W* control(int id) const { return form_->control<W>(id); }
    QAction* menuitem(int command) const;
    prompts& userprompts() { return *prompts_; }
    // The panes below the template's area.
    errorcurveview* curvepane() const { return curvepane_; }
    weightview* weightpane() const { return weightpane_; }
    resultsview* resultspane() const { return resultspane_; }
    // Brings the panes up to date (during a run, at most viewinterval apart).
    void refreshviews();
    static constexpr int viewinterval = 50; // ms: about 20 repaints a second

    // Operations shared by the commands.
    void showstatus(const QString& text);
    void showneticon(bool show);
    void showlayercounts();
    void showparameters();
    void applytransfer();
    bool dropnet();
    void closedatafile();
    void closelogfile();
    void reporterror(const QString& text);
    // Lets the window handle what is waiting (commands between two patterns of
    // a training run), and shows the latest progress, at most every few
    // milliseconds; calls in between cost a clock read.
    void pumpmessage()
    {
        // The clock is read on every eighth call only: even the slowest
        // calls (one per pattern of a 999-999-1 net, a few ms apart) then
        // leave the window answering within a few dozen ms.
        if (--pumpskip_ > 0) return;
        pumpskip_ = pumpstride;
        if (coarseclock() >= nextpump_) pumpnow();
    }

    // The training lock-out, held for the whole of a training run (from
    // before its first epoch until it has returned, Stop or not).
    void begintrainlockout();
    void endtrainlockout();
    bool trainlockout() const { return trainrunning_; }

    // Window state. Names are file names as given (whole paths, case kept).
    std::unique_ptr<backpropnet> net;
    std::string netopenname = "*.ann";
    std::string netfilename;
    std::string datafilename;
    std::string logfilename;
    std::string lastlogname;
    textfile datafile;
    textfile logfile;
    ::netspec netspec;
    ::trainparams trainparams;
    ::transferchoice transferchoice = initialtransferchoice;
    bool dataopen = false;
    bool logopen = false;
    bool dataspecified = false;
    bool logspecified = false;
    bool netchanged = false;
    bool training = false;
    bool stoprequested = false;
    bool appendlog = false;
    bool randomorder = false;

    // Starts the text editor; tests replace it so that nothing is started.
    programstarter starteditor = startdetached;

signals:
    // Every status text as it is shown, for whoever watches the window.
    void statusshown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A pattern file dropped on the window becomes the data file.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Save As (120); dropnet runs it when the user wants a changed net kept.
    virtual void saveas();

    // New's construction of the network: size dialog, network, transfer
    // dialog.
    virtual void makenet();

private:
    void createmenu();
    void createviews();
    void connectbuttons();
    // The one place where window state becomes control state.
    void updatecontrols();
    bool canclose();

    // A monotonic clock of a few milliseconds' resolution, in ns, read
    // without a system call: an event pass costs more than a small network's
    // whole epoch, so the calls between two passes must be nearly free.
    static std::int64_t coarseclock()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
    }
    static constexpr std::int64_t pumpinterval = 10'000'000; // ns between two passes
    static constexpr int pumpstride = 8;
    void pumpnow();

    // Command handlers.
    void newnet();
    void opennet();
    void savenet();
    void resetnet();
    void shakenet();
    void choosedatafile();
    // The data file is name from now on (chosen or dropped).
    void usedatafile(const std::string& name);
    void chooselogfile();
    void train();
    void run();
    void about();
    void help();
    void editdata();
    void editlog();
    void exitcommand();
    void trainparameters();
    void settransfer();
    void stop();
    void closedatacommand();
    void closelogcommand();
    void randomcommand();
    void closebutton();
    void notimplemented();

    // Training and running (training.cpp).
    void trainnet();
    double trainepoch();
    // Opens the data and log files that are not open yet; false (told to
    // the user, nothing left open that was not open before) when one cannot.
    bool openfiles();
    // Writes the latest epoch count and error into 406 and 408.
    void showprogress();
    // True while every log write so far succeeded; otherwise tells the user
    // once and closes the log handle.
    bool logwritten();
    void runeditor(const std::string& name);
    // A file dialog starting in folder (empty: the current folder).
    bool choosefilein(filedialogkind kind, const std::string& folder, std::string& name);

    std::unique_ptr<prompts> prompts_;
    std::unique_ptr<dialogform> form_;
    std::map<int, QAction*> menuitems_;
    bool neticonshown_ = false;
    bool trainrunning_ = false;
    int pumpskip_ = 1;          // calls of pumpmessage until the clock is read
    std::int64_t nextpump_ = 0; // coarse clock, ns: the next pass may run from here
    // Progress of the running epoch loop, shown by showprogress.
    bool looprunning_ = false; // the epoch loop is running: 406 and 408 are its
    std::int32_t epochshown_ = 0;
    double errorshown_ = 0.0;
    // The training run's matrices (trainnet), for trainepoch.
    dynamat* inputmatrix_ = nullptr;
    dynamat* desiredmatrix_ = nullptr;
    dynavec* errorvector_ = nullptr;
    bool logfailed_ = false; // a log write failed in this command
    // Folders of the files last used, where the file dialogs start.
    std::string netfolder_;
    std::string datafolder_;
    std::string logfolder_;
    helpwindow* help_ = nullptr; // a child window, made when first asked for
    // The panes (children of a bottom dock) and the data the training loop
    // feeds them: one double per epoch into the curve.
    errorcurveview* curvepane_ = nullptr;
    weightview* weightpane_ = nullptr;
    resultsview* resultspane_ = nullptr;
    errorcurve* curve_ = nullptr;    // curvepane_'s curve
    QTimer* viewtimer_ = nullptr;    // runs while a training run does
    std::uint64_t commandcount_ = 0; // commands begun: any may change the weights
};
