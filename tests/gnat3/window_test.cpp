// The main window: its start state, the shared operations, the lock-out,
// the closing rules and the parameter commands.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <memory>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/startup.hpp"
#include "neuralnetwindow.hpp"
#include "scriptedprompts.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "vectors/startup.hpp"

namespace {

// The window with Save As replaced by a counter, so that dropnet's Yes can be
// seen without saving anything.
class testwindow : public neuralnetwindow {
public:
    // Passes the prompts object on to the base class; the test keeps only the raw pointer it took
    // beforehand.
    explicit testwindow(std::unique_ptr<prompts> p) : neuralnetwindow(std::move(p)) {}
    int saveascalls = 0;

protected:
    void saveas() override { ++saveascalls; }
};

// Builds a network with learn rate and momentum both 0.5, and gives null when the global error
// code is set afterwards; the code must be 0 beforehand, which init sees to.
std::unique_ptr<backpropnet> makenet(int in, int hidden, int out)
{
    auto net = std::make_unique<backpropnet>(in, hidden, out, 0.5, 0.5);
    if (neterror != 0) return nullptr;
    return net;
}

QString labeltext(const neuralnetwindow& w, int id) { return w.control<QLabel>(id)->text(); }
QString edittext(const neuralnetwindow& w, int id) { return w.control<QLineEdit>(id)->text(); }

// Every button and check box of the main window, and every menu command.
const int buttons[] = {2, 201, 202, 203, 204, 205, 207, 209, 211, 212, 213, 214, 216, 218, 219};
// 24340 is the Exit command that the closing rules trigger; with the buttons above, these lists
// drive the lockout test.
const int menucommands[] = {105, 110, 115, 120, 24340, 132, 133, 140, 145, 150, 155, 101, 102};

} // namespace

// Each test function gets a fresh, shown window with new scripted prompts from init, and cleanup
// fails the test if a queued answer was never used.
class windowtest : public QObject {
    Q_OBJECT

    scriptedprompts* script = nullptr; // owned by the window
    // Reset in cleanup before script is cleared, since script points into the prompts the window
    // owns.
    std::unique_ptr<testwindow> window;

    // A present network, as New or Open leaves it.
    void givenet(int in = 2, int hidden = 2, int out = 1)
    {
        // The network is set straight on the window and only the icon is shown, so the layer
        // counts and parameter displays keep their old text until a test shows them.
        window->net = makenet(in, hidden, out);
        QVERIFY(window->net);
        window->showneticon(true);
    }

private slots:
    // Runs once before all test functions and starts the vector, core and back-propagation modules
    // in that order.
    void initTestCase()
    {
        init_vectors();
        init_core();
        init_backprop();
    }

    void init()
    {
        // neterror is global and makenet refuses a network while it is set, so each test starts
        // with it cleared.
        neterror = 0;
        auto p = std::make_unique<scriptedprompts>();
        script = p.get();
        window = std::make_unique<testwindow>(std::move(p));
        // Waiting until the window is exposed lets the visibility and geometry checks, and closing
        // through a close event, act on a real on-screen window.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // Nothing queued on the scripted prompts may be left over: a leftover answer means a box
        // the test expected never came.
        QCOMPARE(script->pending(), std::size_t{0});
        window.reset();
        script = nullptr;
    }

    // Checks the start state both in the widgets and in the window's own fields: no network, the
    // *.ann open pattern and 20000 iterations.
    void freshstartshowsidleandnonetwork()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("Backpropagation Network"));
        QCOMPARE(labeltext(*window, 210), QStringLiteral("Idle"));
        QCOMPARE(edittext(*window, 420), QStringLiteral("No Network"));
        for (int id : {600, 610, 615})
            QCOMPARE(labeltext(*window, id), QStringLiteral("0"));
        // The id goes into the failure message, so the failure names the edit that is not empty.
        for (int id : {300, 301, 302, 303, 304, 401, 402, 404, 406, 408, 409})
            QVERIFY2(edittext(*window, id).isEmpty(), qPrintable(QString::number(id)));
        QVERIFY(window->control(651)->isHidden());
        QVERIFY(!window->control<QCheckBox>(215)->isChecked());
        QVERIFY(!window->control<QCheckBox>(217)->isChecked());
        QVERIFY(!window->net);
        QCOMPARE(window->netopenname, std::string("*.ann"));
        QCOMPARE(window->trainparams.maxiterations, 20000);
    }

    // Dialog units follow the font: every control lies inside the client
    // area, and the buttons and edits of the template do not overlap.
    void layoutkeepscontrolsapart()
    {
        // Only the central widget's direct children are checked, because a deeper widget's
        // geometry is relative to its own parent.
        QWidget* client = window->centralWidget();
        QList<QWidget*> solid;
        for (QWidget* w : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QVERIFY2(client->rect().contains(w->geometry()), qPrintable(w->objectName()));
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) solid << w;
        }
        // The count keeps the pairwise loop meaningful: with fewer widgets, fewer pairs would be
        // compared.
        QCOMPARE(solid.size(), 29); // 17 buttons and check boxes, 12 edits
        for (qsizetype a = 0; a < solid.size(); ++a)
            for (qsizetype b = a + 1; b < solid.size(); ++b)
                QVERIFY2(!solid[a]->geometry().intersects(solid[b]->geometry()),
                         qPrintable(solid[a]->objectName() + " / " + solid[b]->objectName()));
    }

    void applytransfermapsthechecks_data()
    {
        QTest::addColumn<QList<int>>("checks");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("output");
        // Checks run hidden tanh, sigmoid, linear, then output tanh, sigmoid, linear, with
        // expected codes 2, 5 and 0 for tanh, sigmoid and linear; when two checks of a layer are
        // set the later one wins, and with no output check the output takes the hidden layer's
        // code.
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
        // The choice is written before the network exists; applytransfer reads it only when
        // called.
        window->transferchoice = choice;
        givenet(2, 3, 2);
        window->applytransfer();
        backpropnet& net = *window->net;
        for (std::int16_t i = net.firsthidden(); i < net.firstoutput(); ++i)
            QCOMPARE(int(net.neuron_at(i).signal), hidden);
        for (std::int16_t i = net.firstoutput(); i < net.firstoutput() + 2; ++i)
            QCOMPARE(int(net.neuron_at(i).signal), output);
        QCOMPARE(int(net.neuron_at(1).signal), 0);           // inputs untouched
        QCOMPARE(int(net.neuron_at(net.count()).signal), 7); // offset untouched
        // The global error code must still be 0 after applying.
        QCOMPARE(neterror, 0);
    }

    void showparametersformatsdisplays_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("momentum");
        QTest::addColumn<double>("maxerror");
        QTest::addColumn<int>("maxiterations");
        QTest::addColumn<QStringList>("shown"); // 300 301 302 303 304
        // Decimal displays are six characters: " 0.500" for 0.5, and "100.00" when the integer
        // part leaves room for only two decimals; the epoch size reads "None" in every row.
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
        QVERIFY(edittext(*window, 300).isEmpty());
        givenet();
        // The learn rate and momentum are set on the network and the limits on trainparams, so
        // showparameters takes the first two from the network.
        window->net->learnrate = rate;
        window->net->momentum = momentum;
        window->trainparams.maxerror = maxerror;
        window->trainparams.maxiterations = maxiterations;
        window->showparameters();
        // Restored before comparing, so the comparisons and later tests run in the C locale.
        QLocale::setDefault(QLocale::c());
        const int ids[] = {300, 301, 302, 303, 304};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(edittext(*window, ids[k]), shown[k]);
        // The edits 409 and 404 must show the same text as 300 and 301.
        QCOMPARE(edittext(*window, 409), shown[0]);
        QCOMPARE(edittext(*window, 404), shown[1]);
    }

    void showlayercountsshowsthefields()
    {
        window->showlayercounts(); // without a network: nothing
        QCOMPARE(labeltext(*window, 600), QStringLiteral("0"));
        givenet(3, 12, 2);
        window->showlayercounts();
        QCOMPARE(labeltext(*window, 600), QStringLiteral("3"));
        QCOMPARE(labeltext(*window, 610), QStringLiteral("12"));
        QCOMPARE(labeltext(*window, 615), QStringLiteral("2"));
        QVERIFY(window->control(651)->isVisible());
        QVERIFY(!window->control<QLabel>(651)->pixmap().isNull()); // the resource is linked in
    }

    // Columns are: a network present, whether it changed, the queued answer, dropnet's result and
    // the Save As count. Only a changed network draws the question; Cancel keeps it and returns
    // false, No drops it unsaved, and Yes saves once, then drops it.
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
        window->netchanged = changed;
        // An answer is queued only where a question is expected, because cleanup fails on an
        // answer left unused.
        if (answer >= 0) script->answer(static_cast<boxanswer>(answer));

        // dropnet returns true when the network may go, and in that case the network is removed
        // and its icon hidden.
        QCOMPARE(window->dropnet(), result);

        QCOMPARE(window->saveascalls, saveascalls);
        QCOMPARE(window->netchanged, changed); // never touched
        QCOMPARE(bool(window->net), hasnet && !result);
        QCOMPARE(window->control(651)->isVisible(), hasnet && !result);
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

    // Rows give the close route, the state before, the queued answer, and whether the window
    // closes and keeps its network. A changed network draws "Lose your changes ?": Yes closes and
    // drops the network, No keeps both. While training, no question is asked and the window stays.
    void closingrules_data()
    {
        QTest::addColumn<QString>("how"); // close box, Exit (24340) or button 2
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("training");
        QTest::addColumn<int>("answer"); // -1: no question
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
        window->netchanged = changed;
        window->training = training;
        if (answer >= 0) script->answer(static_cast<boxanswer>(answer));

        // The three routes: triggering Exit in the menu, clicking button 2, or a close event sent
        // through close().
        if (how == "exit")
            window->menuitem(24340)->trigger();
        else if (how == "button")
            window->control<QAbstractButton>(2)->click();
        else
            window->close();

        // A window that is still visible means the close was refused.
        QCOMPARE(window->isVisible(), !closes);
        QCOMPARE(bool(window->net), netkept);
        // The icon shows only while the window is open and holds a network.
        QCOMPARE(window->control(651)->isVisible(), netkept && !closes);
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
        // The close box while training takes the Stop action; Exit does nothing.
        QCOMPARE(window->training, training && how == "exit");
        // Worked through: training with the close box ends with training false and stoprequested
        // true; training with Exit leaves training true and stoprequested false; without training
        // both are false.
        QCOMPARE(window->stoprequested, training && how != "exit");
    }

    // After Stop the run still holds the network until its epoch ends: a
    // close then must not ask about it, let alone destroy it.
    void closeafterstopwaitsfortherun()
    {
        // training and the lockout are set by hand, as a running Train would set them.
        givenet();
        window->netchanged = true;
        window->training = true;
        window->begintrainlockout();
        window->control<QAbstractButton>(205)->click(); // Stop
        // Stop clears training at once and only requests the stop; the lockout is still on.
        QVERIFY(!window->training);
        QVERIFY(window->stoprequested);
        // Although training is now false, the close is refused and the network is kept.
        window->close();
        QVERIFY(window->isVisible());
        QVERIFY(window->net);
        window->endtrainlockout();
        // After the lockout ends the network is still marked changed, so closing asks the
        // question, and Yes lets the window close.
        script->answer(boxanswer::yes);
        window->close();
        QVERIFY(!window->isVisible());
    }

    void lockouthidesandgreysexactlyitsset()
    {
        // During the lockout five buttons are hidden and six menu commands greyed, Exit among
        // them. Of the buttons, only 2, the closing button, is greyed, so Stop (205) stays visible
        // and usable.
        const QList<int> hidden = {204, 212, 213, 209, 211};
        const QList<int> greyed = {24340, 110, 105, 155, 140, 145};
        givenet();
        window->begintrainlockout();
        for (int id : buttons) {
            QWidget* b = window->control(id);
            QCOMPARE(b->isHidden(), hidden.contains(id));
            QCOMPARE(b->isEnabled(), id != 2);
        }
        for (int c : menucommands)
            QCOMPARE(window->menuitem(c)->isEnabled(), !greyed.contains(c));

        // Ending the lockout shows and enables every button and menu command again.
        window->endtrainlockout();
        for (int id : buttons) {
            QVERIFY(!window->control(id)->isHidden());
            QVERIFY(window->control(id)->isEnabled());
        }
        for (int c : menucommands)
            QVERIFY(window->menuitem(c)->isEnabled());
        QVERIFY(window->control(651)->isVisible()); // the icon is not part of it
    }

    void command160saysnotimplemented()
    {
        script->answer(boxanswer::ok);
        // 160 is sent straight to command, and the queued OK answers its box.
        window->command(160);
        QCOMPARE(script->messages.size(), std::size_t{1});
        const auto& m = script->messages[0];
        QCOMPARE(m.caption, QStringLiteral("Bad Luck"));
        QCOMPARE(m.text, QStringLiteral("Not implemented"));
        QCOMPARE(m.buttons, boxbuttons::ok);
        QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        // Nothing in the menu or the window issues it.
        QVERIFY(!window->menuitem(160));
        QVERIFY(!window->control(160));
    }

    void randomfollowsitsbox()
    {
        // Each click toggles the box, and randomorder follows immediately in both directions.
        auto* box = window->control<QCheckBox>(217);
        box->click();
        QVERIFY(window->randomorder);
        box->click();
        QVERIFY(!window->randomorder);
        window->control<QCheckBox>(215)->click(); // Append is only read later
        QVERIFY(!window->appendlog);
    }

    void closebuttonsforgetthefiles()
    {
        // Names, flags and edit texts are set by hand, as after choosing a data file and a log
        // file.
        window->datafilename = "/tmp/x.dat";
        window->dataspecified = true;
        window->control<QLineEdit>(401)->setText("/tmp/x.dat");
        window->logfilename = "/tmp/x.log";
        window->logspecified = true;
        window->control<QLineEdit>(402)->setText("/tmp/x.log");
        // After both buttons the flags are clear and the edits empty, but the data file name is
        // kept and the log's name is moved to lastlogname; the status stays Idle.
        window->control<QAbstractButton>(213)->click();
        window->control<QAbstractButton>(211)->click();
        QVERIFY(!window->dataspecified && !window->logspecified);
        QVERIFY(edittext(*window, 401).isEmpty() && edittext(*window, 402).isEmpty());
        QCOMPARE(window->datafilename, std::string("/tmp/x.dat"));
        QCOMPARE(window->lastlogname, std::string("/tmp/x.log"));
        QCOMPARE(labeltext(*window, 210), QStringLiteral("Idle"));
    }

    // The log's last lines are written on closing; a failure there is told.
    void closelogfilereportsafailedwrite()
    {
        // Any earlier I/O error is cleared first, so only the failure of this test is counted.
        reset_io_result();
        // Opening /dev/full succeeds; on Linux only writing to it fails, with no space left, so
        // the failure comes when closelogfile writes the remaining lines.
        QCOMPARE(openrewrite(window->logfile, "/dev/full"), 0);
        window->logfile.write("line");
        window->logfilename = "/dev/full";
        // Both flags are set, marking the log as open and as chosen.
        window->logopen = window->logspecified = true;
        script->answer(boxanswer::ok);
        window->closelogfile();
        QVERIFY(!window->logopen);
        QCOMPARE(script->messages.size(), std::size_t{1});
        // The report has no owner and an empty caption, and the failed write must leave no I/O
        // error pending.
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
        // The handler records the caption and the opening texts of 300 and 304, types four new
        // values, then accepts or rejects; after reject() the returned result is QDialog's
        // Rejected, 0.
        script->rundialogwith([ok, &opened](QDialog& d) {
            opened << d.windowTitle() << textof(d, 300) << textof(d, 304);
            settext(d, 300, "0.25");
            settext(d, 301, "0.9");
            settext(d, 303, "0.02");
            settext(d, 304, "500");
            return ok ? pressokorcancel(d) : (d.reject(), d.result());
        });
        window->command(214);
        // 300 opens as "    0.5000", ten characters with four decimals, while the main display
        // uses six.
        QCOMPARE(opened, (QStringList{"Network Training Parameters", "    0.5000", "20000"}));
        // OK updates trainparams even without a network; Cancel keeps 0.5 and 20000.
        QCOMPARE(window->trainparams.learnrate, ok ? 0.25 : 0.5);
        QCOMPARE(window->trainparams.maxiterations, ok ? 500 : 20000);
        if (!hasnet) {
            QVERIFY(edittext(*window, 300).isEmpty());
            return;
        }
        // With a network, OK also reaches the network; on Cancel both values stay at makenet's
        // 0.5.
        QCOMPARE(window->net->learnrate, ok ? 0.25 : 0.5);
        QCOMPARE(window->net->momentum, ok ? 0.9 : 0.5);
        // On Cancel the displays stay empty, since givenet fills none of them.
        const QStringList shown =
            ok ? QStringList{" 0.250", " 0.900", " 0.020", "500"} : QStringList{"", "", "", ""};
        QCOMPARE(edittext(*window, 300), shown[0]);
        QCOMPARE(edittext(*window, 409), shown[0]);
        QCOMPARE(edittext(*window, 301), shown[1]);
        QCOMPARE(edittext(*window, 404), shown[1]);
        QCOMPARE(edittext(*window, 303), shown[2]);
        QCOMPARE(edittext(*window, 304), shown[3]);
    }

    void trainparametersthatcannotrunreport()
    {
        // The handler returns 0 with the dialog untouched; command 132 reports this as
        // "Insufficient memory" in an unowned box.
        script->rundialogwith([](QDialog&) { return 0; });
        script->answer(boxanswer::ok);
        window->command(132);
        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text, QStringLiteral("Insufficient memory"));
        QVERIFY(!script->messages[0].owned);
    }

    void settransferappliestothenetwork()
    {
        // Without a network no dialog opens, and the dialog count stays 0.
        window->command(133); // without a network: no dialog
        QCOMPARE(script->dialogs, 0);

        givenet();
        script->rundialogwith([](QDialog& d) {
            auto& rd = static_cast<recorddialog&>(d);
            rd.control<QAbstractButton>(103)->click(); // hidden tanh
            rd.control<QAbstractButton>(204)->click(); // output sigmoid
            return pressokorcancel(d);
        });
        window->command(216);
        // Each click replaces its layer's start check, so one check per layer remains; the network
        // gets 2 for hidden tanh and 5 for output sigmoid.
        QCOMPARE(window->transferchoice, (transferchoice{1, 0, 0, 0, 1, 0}));
        QCOMPARE(int(window->net->neuron_at(window->net->firsthidden()).signal), 2);
        QCOMPARE(int(window->net->neuron_at(window->net->firstoutput()).signal), 5);

        script->rundialogwith([](QDialog& d) {
            // The click on 105 is dropped by the Cancel: the choice and the network keep the
            // values set by the OK above.
            static_cast<recorddialog&>(d).control<QAbstractButton>(105)->click();
            d.reject();
            return d.result();
        });
        window->command(133);
        QCOMPARE(window->transferchoice, (transferchoice{1, 0, 0, 0, 1, 0}));
        QCOMPARE(int(window->net->neuron_at(window->net->firsthidden()).signal), 2);

        // A handler returning -1 is reported as "Could not open dialog".
        script->rundialogwith([](QDialog&) { return -1; });
        script->answer(boxanswer::ok);
        window->command(133);
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not open dialog"));
    }
};

QTEST_MAIN(windowtest)
#include "window_test.moc"
