#pragma once

#include <QMainWindow>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "backprop/backpropnet.hpp"
#include "dialogform.hpp"
#include "prompts.hpp"
#include "records.hpp"
#include "textfiles/textfile.hpp"

class QAction;
class QCloseEvent;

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
    void pumpmessage();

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

protected:
    void closeEvent(QCloseEvent* event) override;

    // Save As (120); dropnet runs it when the user wants a changed net kept.
    virtual void saveas();

private:
    void createmenu();
    void connectbuttons();
    // The one place where window state becomes control state.
    void updatecontrols();
    bool canclose();

    // Command handlers.
    void exitcommand();
    void trainparameters();
    void settransfer();
    void stop();
    void closedatacommand();
    void closelogcommand();
    void randomcommand();
    void closebutton();
    void notimplemented();

    std::unique_ptr<prompts> prompts_;
    std::unique_ptr<dialogform> form_;
    std::map<int, QAction*> menuitems_;
    bool neticonshown_ = false;
    bool trainrunning_ = false;
    std::chrono::steady_clock::time_point lastpump_{};
};
