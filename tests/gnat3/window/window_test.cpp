// The main window: its start state, the shared operations, the lock-out
// during a run, the closing rules and the parameter commands.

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

namespace {

// The window with Save As replaced by a counter, so that dropnet's Yes can be
// seen without saving anything.
class testwindow : public neuralnetwindow {
public:
    explicit testwindow(std::unique_ptr<prompts> p) : neuralnetwindow(std::move(p)) {}
    int saveascalls = 0;

protected:
    void save_as() override { ++saveascalls; }
};

std::unique_ptr<backpropnet> makenet(int in, int hidden, int out)
{
    auto net = std::make_unique<backpropnet>(in, hidden, out, 0.5, 0.5);
    if (neterror != 0) return nullptr;
    return net;
}

QString labeltext(const neuralnetwindow& w, int id) { return w.control<QLabel>(id)->text(); }
QString edittext(const neuralnetwindow& w, int id) { return w.control<QLineEdit>(id)->text(); }

// No command has this number: command() then only brings the controls up to
// date, as it does after every command.
constexpr int no_command = 0;

// Every button and check box of the main window, and every menu command.
const int buttons[] = {allin_id::close_button, allin_id::reset,      allin_id::shake,
                       allin_id::save_net,     allin_id::read_net,   allin_id::stop,
                       allin_id::train,        allin_id::log_open,   allin_id::log_close,
                       allin_id::data_open,    allin_id::data_close, allin_id::parameters,
                       allin_id::set_transfer, allin_id::data_edit,  allin_id::log_edit};
const int menucommands[] = {menu_id::new_net,      menu_id::open_net,  menu_id::save_net,
                            menu_id::save_as,      menu_id::exit,      menu_id::train_parameters,
                            menu_id::set_transfer, menu_id::data_file, menu_id::log_file,
                            menu_id::train,        menu_id::run,       menu_id::about,
                            menu_id::help};

} // namespace

class maintest : public windowtest {
    Q_OBJECT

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

private slots:
    void freshstartshowsidleandnonetwork()
    {
        QCOMPARE(window->windowHandle()->title(), QStringLiteral("Backpropagation Network"));
        QCOMPARE(status(), QStringLiteral("Idle"));
        QCOMPARE(edittext(*window, allin_id::net_name), QStringLiteral("No Network"));
        for (int id : {allin_id::in_count, allin_id::hidden_count, allin_id::out_count})
            QCOMPARE(labeltext(*window, id), QStringLiteral("0"));
        for (int id : {allin_id::learn_rate, allin_id::momentum, allin_id::epoch_size,
                       allin_id::max_error, allin_id::max_iterations, allin_id::data_file,
                       allin_id::log_file, allin_id::progress_momentum, allin_id::epoch_count,
                       allin_id::current_error, allin_id::progress_rate})
            QVERIFY2(edittext(*window, id).isEmpty(), qPrintable(QString::number(id)));
        QVERIFY(window->control(allin_id::net_icon)->isHidden());
        QVERIFY(!window->control<QCheckBox>(allin_id::append)->isChecked());
        QVERIFY(!window->control<QCheckBox>(allin_id::random)->isChecked());
        QVERIFY(!work().network());
        QVERIFY(work().idle());
        QCOMPARE(work().netopenname(), std::string("*.ann"));
        QCOMPARE(work().trainparams().maxiterations, 20000);
    }

    // Dialog units follow the font: every control lies inside the client
    // area, and the buttons and edits of the template do not overlap.
    void layoutkeepscontrolsapart()
    {
        QWidget* client = window->template_area();
        QList<QWidget*> solid;
        for (QWidget* w : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QVERIFY2(client->rect().contains(w->geometry()), qPrintable(w->objectName()));
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) solid << w;
        }
        QCOMPARE(solid.size(), 29); // 17 buttons and check boxes, 12 edits
        for (qsizetype a = 0; a < solid.size(); ++a)
            for (qsizetype b = a + 1; b < solid.size(); ++b)
                QVERIFY2(!solid[a]->geometry().intersects(solid[b]->geometry()),
                         qPrintable(solid[a]->objectName() + " / " + solid[b]->objectName()));
    }

    // Every control a user presses or reads and every menu item says what it
    // does; a menu item names its own key, and a button the key of the menu
    // item that does the same.
    void controlsandmenushavetooltips()
    {
        // Every widget of the template a user presses or reads, found as
        // widgets so that none is missed; the labels of the layer counts and
        // the status line by number.
        QList<QWidget*> controls;
        QWidget* client = window->control(allin_id::train)->parentWidget(); // the template's area
        for (QWidget* w : client->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) controls << w;
        QCOMPARE(controls.size(), 29);
        for (int id : {allin_id::status, allin_id::in_count, allin_id::hidden_count,
                       allin_id::out_count, allin_id::net_icon})
            controls << window->control(id);
        for (const QWidget* w : controls)
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
        QList<int> items(std::begin(menucommands), std::end(menucommands));
        items << editmenu_id::undo << editmenu_id::redo;
        for (int c : items) {
            const QAction* item = window->menu_item(c);
            const QString tip = item->toolTip();
            // Qt's own tooltip is the item's text: ours says more.
            QVERIFY2(!tip.isEmpty() && tip != item->text().remove(QLatin1Char('&')),
                     qPrintable(tip));
            const QString key = item->shortcut().toString(QKeySequence::NativeText);
            QVERIFY2(key.isEmpty() == !tip.endsWith(QLatin1Char(')')), qPrintable(tip));
            if (!key.isEmpty())
                QVERIFY2(tip.endsWith(QStringLiteral(" (") + key + QLatin1Char(')')),
                         qPrintable(tip));
            // An item of a popup menu (Train and Run sit on the bar itself).
            if (auto* popup = qobject_cast<QMenu*>(item->parent()))
                QVERIFY2(popup->toolTipsVisible(), qPrintable(tip));
        }
        QCOMPARE(window->menu_item(menu_id::run)->toolTip(),
                 QStringLiteral("Log the network's answer to every pattern of the data file "
                                "(Ctrl+R)"));
        QCOMPARE(window->menu_item(editmenu_id::undo)->toolTip(),
                 QStringLiteral("Bring back the network as it was before the last Reset, Shake, "
                                "New or Open (Ctrl+Z)"));
        QCOMPARE(window->control(allin_id::train)->toolTip(),
                 QStringLiteral("Train the network on the data file (Ctrl+T)"));
    }

    // The displays are read-only to the eye too: no focus, so no caret.
    void displaystakenofocus()
    {
        QList<int> displays = {allin_id::data_file};
        for (const controlentry& entry : allin.controls)
            if (entry.kind == controlkind::edit && (entry.style & controlstyle::readonly))
                displays << entry.id;
        QCOMPARE(displays.size(), 12);
        for (int id : displays) {
            auto* edit = window->control<QLineEdit>(id);
            QVERIFY(edit->isReadOnly());
            QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        }
    }

    void applytransfermapsthechecks_data()
    {
        QTest::addColumn<QList<int>>("checks");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("output");
        QTest::newRow("start: sigmoid, linear") << QList<int>{0, 1, 0, 0, 0, 1} << 5 << 0;
        QTest::newRow("tanh, tanh") << QList<int>{1, 0, 0, 1, 0, 0} << 2 << 2;
        QTest::newRow("linear, sigmoid") << QList<int>{0, 0, 1, 0, 1, 0} << 0 << 5;
        QTest::newRow("later check wins") << QList<int>{1, 1, 0, 1, 0, 1} << 5 << 0;
        QTest::newRow("no output check: hidden's") << QList<int>{0, 0, 1, 0, 0, 0} << 0 << 0;
    }

    void applytransfermapsthechecks()
    {
        QFETCH(QList<int>, checks);
        QFETCH(int, hidden);
        QFETCH(int, output);
        transferchoice choice{};
        for (std::size_t k = 0; k < choice.size(); ++k)
            choice[k] = static_cast<std::int16_t>(checks[static_cast<qsizetype>(k)]);
        work().transferchoice() = choice;
        givenet(2, 3, 2);
        work().applytransfer();
        backpropnet& net = *work().network();
        for (std::int16_t i = net.firsthidden(); i < net.firstoutput(); ++i)
            QCOMPARE(int(net.neuron_at(i).signal), hidden);
        for (std::int16_t i = net.firstoutput(); i < net.firstoutput() + 2; ++i)
            QCOMPARE(int(net.neuron_at(i).signal), output);
        QCOMPARE(int(net.neuron_at(1).signal), 0);           // inputs untouched
        QCOMPARE(int(net.neuron_at(net.count()).signal), 7); // offset untouched
        QCOMPARE(neterror, 0);
    }

    void showparametersformatsdisplays_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("momentum");
        QTest::addColumn<double>("maxerror");
        QTest::addColumn<int>("maxiterations");
        // learn_rate, momentum, epoch_size, max_error, max_iterations
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("defaults") << 0.5 << 0.8 << 0.1 << 20000
                                  << QStringList{" 0.500", " 0.800", "None", " 0.100", "20000"};
        QTest::newRow("cut to six") << 100.0 << 0.0 << 10.0 << 100000
                                    << QStringList{"100.00", " 0.000", "None", "10.000", "100000"};
        QTest::newRow("rounded") << 0.12345 << 99.9996 << 0.0005 << 0
                                 << QStringList{" 0.123", "100.00", "None", " 0.001", "0"};
    }

    void showparametersformatsdisplays()
    {
        QFETCH(double, rate);
        QFETCH(double, momentum);
        QFETCH(double, maxerror);
        QFETCH(int, maxiterations);
        QFETCH(QStringList, shown);
        // A German desktop must not turn the point into a comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        window->showparameters(); // without a network: nothing
        QVERIFY(edittext(*window, allin_id::learn_rate).isEmpty());
        givenet();
        trainparams& params = work().trainparams();
        params.learnrate = rate;
        params.momentum = momentum;
        params.maxerror = maxerror;
        params.maxiterations = maxiterations;
        window->showparameters();
        QLocale::setDefault(QLocale::c());
        const int ids[] = {allin_id::learn_rate, allin_id::momentum, allin_id::epoch_size,
                           allin_id::max_error, allin_id::max_iterations};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(edittext(*window, ids[k]), shown[k]);
        QCOMPARE(edittext(*window, allin_id::progress_rate), shown[0]);
        QCOMPARE(edittext(*window, allin_id::progress_momentum), shown[1]);
    }

    void showlayercountsshowsthefields()
    {
        window->showlayercounts(); // without a network: nothing
        QCOMPARE(labeltext(*window, allin_id::in_count), QStringLiteral("0"));
        givenet(3, 12, 2);
        window->showlayercounts();
        QCOMPARE(labeltext(*window, allin_id::in_count), QStringLiteral("3"));
        QCOMPARE(labeltext(*window, allin_id::hidden_count), QStringLiteral("12"));
        QCOMPARE(labeltext(*window, allin_id::out_count), QStringLiteral("2"));
        QVERIFY(window->control(allin_id::net_icon)->isVisible());
        // The resource is linked in.
        QVERIFY(!window->control<QLabel>(allin_id::net_icon)->pixmap().isNull());
    }

    void dropnetanswers_data()
    {
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("saveascalls");
        QTest::newRow("no network") << false << true << -1 << true << 0;
        QTest::newRow("unchanged") << true << false << -1 << true << 0;
        QTest::newRow("changed, Cancel") << true << true << int(boxanswer::cancel) << false << 0;
        QTest::newRow("changed, No") << true << true << int(boxanswer::no) << true << 0;
        QTest::newRow("changed, Yes") << true << true << int(boxanswer::yes) << true << 1;
    }

    void dropnetanswers()
    {
        QFETCH(bool, hasnet);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(int, saveascalls);
        if (hasnet) givenet();
        work().set_changed(changed);
        if (answer >= 0) script->answer(static_cast<boxanswer>(answer));

        QCOMPARE(window->dropnet(), result);

        QCOMPARE(this->saveascalls(), saveascalls);
        QCOMPARE(work().changed(), changed); // never touched
        QCOMPARE(bool(work().network()), hasnet && !result);
        QCOMPARE(window->control(allin_id::net_icon)->isVisible(), hasnet && !result);
        if (answer >= 0) {
            QCOMPARE(script->messages.size(), std::size_t{1});
            const auto& m = script->messages[0];
            QCOMPARE(m.caption, QStringLiteral("This net has changed"));
            QCOMPARE(m.text, QStringLiteral("Do you want to save it ?"));
            QCOMPARE(m.icon, boxicon::stop);
            QCOMPARE(m.buttons, boxbuttons::yesnocancel);
            QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        }
    }

    void closingrules_data()
    {
        // The close box, the Exit menu item, the Exit command as such, or the
        // picture button.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("training"); // tried during a training run
        QTest::addColumn<int>("answer");    // -1: no question
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("netkept");
        QTest::newRow("no network") << "box" << false << false << false << -1 << true << false;
        QTest::newRow("unchanged net, Exit")
            << "exit" << true << false << false << -1 << true << true;
        QTest::newRow("changed, No")
            << "box" << true << true << false << int(boxanswer::no) << false << true;
        QTest::newRow("changed, Yes")
            << "button" << true << true << false << int(boxanswer::yes) << true << false;
        QTest::newRow("changed, Exit, Yes")
            << "exit" << true << true << false << int(boxanswer::yes) << true << false;
        QTest::newRow("training: stops") << "box" << true << true << true << -1 << false << true;
        QTest::newRow("training: Exit ignored")
            << "exit" << true << true << true << -1 << false << true;
        QTest::newRow("training: Exit command refused")
            << "command" << true << true << true << -1 << false << true;
    }

    void closingrules()
    {
        QFETCH(QString, how);
        QFETCH(bool, hasnet);
        QFETCH(bool, changed);
        QFETCH(bool, training);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, netkept);
        if (hasnet) givenet();
        work().set_changed(changed);
        if (answer >= 0) script->answer(static_cast<boxanswer>(answer));

        const auto closewindow = [&] {
            if (how == "exit")
                window->menu_item(menu_id::exit)->trigger();
            else if (how == "command")
                window->command(menu_id::exit);
            else if (how == "button")
                window->control<QAbstractButton>(allin_id::close_button)->click();
            else
                window->close();
        };
        const auto checkwindow = [&] {
            QCOMPARE(window->isVisible(), !closes);
            QCOMPARE(bool(work().network()), netkept);
            QCOMPARE(window->control(allin_id::net_icon)->isVisible(), netkept && !closes);
        };
        if (training) {
            train_while([&] {
                closewindow();
                checkwindow();
                // The close box during a run takes the Stop action; Exit does
                // nothing.
                QCOMPARE(work().state(), how == "box" ? runstate::stopping : runstate::training);
            });
            QVERIFY(work().idle());
        } else {
            closewindow();
        }
        checkwindow();
        if (answer >= 0) {
            QCOMPARE(script->messages.size(), std::size_t{1});
            const auto& m = script->messages[0];
            QCOMPARE(m.caption, QStringLiteral("Net has changed..."));
            QCOMPARE(m.text, QStringLiteral("Lose your changes ?"));
            QCOMPARE(m.icon, boxicon::question);
            QCOMPARE(m.buttons, boxbuttons::yesno);
            QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        } else {
            QVERIFY(script->messages.empty());
        }
    }

    // After Stop the run still holds the network until its epoch ends: a
    // close then must not ask about it, let alone destroy it.
    void closeafterstopwaitsfortherun()
    {
        givenet();
        work().set_changed(true);
        train_while([&] {
            window->control<QAbstractButton>(allin_id::stop)->click();
            QCOMPARE(work().state(), runstate::stopping);
            window->close();
            QVERIFY(window->isVisible());
            QVERIFY(work().network());
            QVERIFY(script->messages.empty());
        });
        QVERIFY(work().idle());
        QVERIFY(work().network());
        script->answer(boxanswer::yes);
        window->close();
        QVERIFY(!window->isVisible());
    }

    void lockouthidesandgreysexactlyitsset()
    {
        const QList<int> hidden = {allin_id::read_net, allin_id::data_open, allin_id::data_close,
                                   allin_id::log_open, allin_id::log_close};
        const QList<int> greyed = {menu_id::exit, menu_id::open_net,  menu_id::new_net,
                                   menu_id::run,  menu_id::data_file, menu_id::log_file};
        givenet();
        train_while([&] {
            for (int id : buttons) {
                QWidget* b = window->control(id);
                QCOMPARE(b->isHidden(), hidden.contains(id));
                QCOMPARE(b->isEnabled(), id != allin_id::close_button);
            }
            for (int c : menucommands)
                QCOMPARE(window->menu_item(c)->isEnabled(), !greyed.contains(c));
        });

        QVERIFY(work().idle());
        for (int id : buttons) {
            QVERIFY(!window->control(id)->isHidden());
            QVERIFY(window->control(id)->isEnabled());
        }
        for (int c : menucommands)
            QVERIFY(window->menu_item(c)->isEnabled());
        QVERIFY(window->control(allin_id::net_icon)->isVisible()); // the icon is not part of it
    }

    void notimplementedcommandsaysso()
    {
        script->answer(boxanswer::ok);
        window->command(menu_id::not_implemented);
        QCOMPARE(script->messages.size(), std::size_t{1});
        const auto& m = script->messages[0];
        QCOMPARE(m.caption, QStringLiteral("Bad Luck"));
        QCOMPARE(m.text, QStringLiteral("Not implemented"));
        QCOMPARE(m.buttons, boxbuttons::ok);
        QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        // Nothing in the menu or the window issues it.
        QVERIFY(!window->menu_item(menu_id::not_implemented));
        QVERIFY(!window->control(menu_id::not_implemented));
    }

    void randomfollowsitsbox()
    {
        auto* box = window->control<QCheckBox>(allin_id::random);
        box->click();
        QVERIFY(work().randomorder);
        box->click();
        QVERIFY(!work().randomorder);
        window->control<QCheckBox>(allin_id::append)->click(); // Append is only read later
        QVERIFY(!work().files().appendlog());
    }

    void closebuttonsforgetthefiles()
    {
        choose_files(path("x.dat"), path("x.log"));
        QVERIFY(work().files().dataspecified() && work().files().logspecified());
        QCOMPARE(edittext(*window, allin_id::data_file), QString::fromStdString(path("x.dat")));
        QCOMPARE(edittext(*window, allin_id::log_file), QString::fromStdString(path("x.log")));
        const QString shown = status();
        window->control<QAbstractButton>(allin_id::data_close)->click();
        window->control<QAbstractButton>(allin_id::log_close)->click();
        QVERIFY(!work().files().dataspecified() && !work().files().logspecified());
        QVERIFY(edittext(*window, allin_id::data_file).isEmpty() &&
                edittext(*window, allin_id::log_file).isEmpty());
        QCOMPARE(work().files().datafilename(), path("x.dat"));
        // The closed log is still the one Edit shows.
        QCOMPARE(work().files().log_to_show(), path("x.log"));
        QCOMPARE(status(), shown); // closing shows no status
    }

    // The log's last lines are written on closing; a failure there is told.
    void closelogfilereportsafailedwrite()
    {
        const std::string data = path("d.dat");
        write_file(data, read_file(example_file("xor.dat")));
        reset_io_result();
        work().files().use_data_file(data);
        work().files().use_log_file("/dev/full", false);
        QVERIFY(work().files().open().ok());
        QVERIFY(work().files().logopen());
        work().files().log().write("line");
        script->answer(boxanswer::ok);
        window->closelogfile();
        QVERIFY(!work().files().logopen());
        QCOMPARE(script->messages.size(), std::size_t{1});
        QVERIFY(!script->messages[0].owned);
        QCOMPARE(script->messages[0].caption, QString());
        QCOMPARE(script->messages[0].text,
                 QStringLiteral("Could not write the log file /dev/full"));
        QCOMPARE(io_pending(), 0);
    }

    void trainparametersreachthenetwork_data()
    {
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no network, OK") << false << true;
        QTest::newRow("network, OK") << true << true;
        QTest::newRow("network, Cancel") << true << false;
    }

    void trainparametersreachthenetwork()
    {
        QFETCH(bool, hasnet);
        QFETCH(bool, ok);
        if (hasnet) givenet();
        QStringList opened; // caption and two fields as the dialog opened
        script->run_dialog_with([ok, &opened](QDialog& d) {
            opened << d.windowTitle() << text_of(d, trainparam_id::learn_rate)
                   << text_of(d, trainparam_id::max_iterations);
            set_text(d, trainparam_id::learn_rate, "0.25");
            set_text(d, trainparam_id::momentum, "0.9");
            set_text(d, trainparam_id::max_error, "0.02");
            set_text(d, trainparam_id::max_iterations, "500");
            return ok ? press_ok_or_cancel(d) : (d.reject(), d.result());
        });
        window->command(allin_id::parameters);
        QCOMPARE(opened, (QStringList{"Network Training Parameters", "    0.5000", "20000"}));
        QCOMPARE(work().trainparams().learnrate, ok ? 0.25 : 0.5);
        QCOMPARE(work().trainparams().maxiterations, ok ? 500 : 20000);
        if (!hasnet) {
            QVERIFY(edittext(*window, allin_id::learn_rate).isEmpty());
            return;
        }
        QCOMPARE(work().network()->learnrate, ok ? 0.25 : 0.5);
        QCOMPARE(work().network()->momentum, ok ? 0.9 : 0.5);
        const QStringList shown =
            ok ? QStringList{" 0.250", " 0.900", " 0.020", "500"} : QStringList{"", "", "", ""};
        QCOMPARE(edittext(*window, allin_id::learn_rate), shown[0]);
        QCOMPARE(edittext(*window, allin_id::progress_rate), shown[0]);
        QCOMPARE(edittext(*window, allin_id::momentum), shown[1]);
        QCOMPARE(edittext(*window, allin_id::progress_momentum), shown[1]);
        QCOMPARE(edittext(*window, allin_id::max_error), shown[2]);
        QCOMPARE(edittext(*window, allin_id::max_iterations), shown[3]);
    }

    void trainparametersthatcannotrunreport()
    {
        script->run_dialog_with([](QDialog&) { return 0; });
        script->answer(boxanswer::ok);
        window->command(menu_id::train_parameters);
        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text, QStringLiteral("Insufficient memory"));
        QVERIFY(!script->messages[0].owned);
    }

    void settransferappliestothenetwork()
    {
        window->command(menu_id::set_transfer); // without a network: no dialog
        QCOMPARE(script->dialogs, 0);

        givenet();
        script->run_dialog_with([](QDialog& d) {
            auto& rd = static_cast<recorddialog&>(d);
            rd.control<QAbstractButton>(transfer_id::hidden_tanh)->click();
            rd.control<QAbstractButton>(transfer_id::output_sigmoid)->click();
            return press_ok_or_cancel(d);
        });
        window->command(allin_id::set_transfer);
        const backpropnet& net = *work().network();
        QCOMPARE(work().transferchoice(), (transferchoice{1, 0, 0, 0, 1, 0}));
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), 2);
        QCOMPARE(int(net.neuron_at(net.firstoutput()).signal), 5);

        script->run_dialog_with([](QDialog& d) {
            auto& rd = static_cast<recorddialog&>(d);
            rd.control<QAbstractButton>(transfer_id::hidden_linear)->click();
            d.reject();
            return d.result();
        });
        window->command(menu_id::set_transfer);
        QCOMPARE(work().transferchoice(), (transferchoice{1, 0, 0, 0, 1, 0}));
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), 2);

        script->run_dialog_with([](QDialog&) { return -1; });
        script->answer(boxanswer::ok);
        window->command(menu_id::set_transfer);
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not open dialog"));
    }
};

QTEST_MAIN(maintest)
#include "window_test.moc"
