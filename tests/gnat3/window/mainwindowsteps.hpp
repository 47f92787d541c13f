#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <memory>

#include "core/neterror.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/scriptedprompts.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "textfiles/ioresult.hpp"
#include "window/neuralnetwindow.hpp"

// What the main window's tests share: a window whose Save As is only
// counted, a network to give it, its texts, and every button and menu
// command by number.

// The window with Save As replaced by a counter, so that dropnet's Yes can be
// seen without saving anything.
class testwindow : public neuralnetwindow {
public:
    explicit testwindow(std::unique_ptr<prompts> p) : neuralnetwindow(std::move(p)) {}
    int saveascalls = 0;

protected:
    void save_as() override { ++saveascalls; }
};

inline std::unique_ptr<backpropnet> makenet(int in, int hidden, int out)
{
    auto net = std::make_unique<backpropnet>(in, hidden, out, 0.5, 0.5);
    if (neterror != 0) return nullptr;
    return net;
}

inline QString labeltext(const neuralnetwindow& w, int id) { return w.control<QLabel>(id)->text(); }
inline QString edittext(const neuralnetwindow& w, int id)
{
    return w.control<QLineEdit>(id)->text();
}

// No command has this number: command() then only brings the controls up to
// date, as it does after every command.
inline constexpr int no_command = 0;

// Every button and check box of the main window, and every menu command.
inline const int buttons[] = {allin_id::close_button, allin_id::reset,      allin_id::shake,
                              allin_id::save_net,     allin_id::read_net,   allin_id::stop,
                              allin_id::train,        allin_id::log_open,   allin_id::log_close,
                              allin_id::data_open,    allin_id::data_close, allin_id::parameters,
                              allin_id::set_transfer, allin_id::data_edit,  allin_id::log_edit};
inline const int menucommands[] = {
    menu_id::new_net,      menu_id::open_net,  menu_id::save_net,
    menu_id::save_as,      menu_id::exit,      menu_id::train_parameters,
    menu_id::set_transfer, menu_id::data_file, menu_id::log_file,
    menu_id::train,        menu_id::run,       menu_id::about,
    menu_id::help};

class mainwindowtest : public windowtest {
protected:
    std::unique_ptr<neuralnetwindow> make_window(std::unique_ptr<prompts> p) override
    {
        return std::make_unique<testwindow>(std::move(p));
    }
    int saveascalls() const { return static_cast<const testwindow&>(*window).saveascalls; }

    // A present network, as New or Open leaves it (its icon shown).
    void givenet(int in = 2, int hidden = 2, int out = 1)
    {
        auto net = makenet(in, hidden, out);
        QVERIFY(net);
        work().set_network(std::move(net));
        window->command(no_command);
    }
};
