// What the main window asks before a network or the window itself goes, the
// lock-out during a run, and the Close buttons and closing of the files.

#include <QMessageBox>

#include "gnat3/window/mainwindowsteps.hpp"

class closingtest : public mainwindowtest {
    Q_OBJECT

private slots:
    // Rows for dropnetanswers: the question comes only when a network exists and is marked
    // changed. Only Cancel makes dropnet return false, and only Yes leads to one Save As call.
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
        // The answer is queued before dropnet runs, so the prompt that dropnet raises finds it
        // waiting. Rows with -1 queue nothing.
        if (answer >= 0) script->answer(static_cast<boxanswer>(answer));

        QCOMPARE(window->dropnet(), result);

        QCOMPARE(this->saveascalls(), saveascalls);
        // dropnet never clears or sets the changed mark itself. This holds even after Yes, where
        // the Save As call is only counted.
        QCOMPARE(work().changed(), changed); // never touched
        // The network is gone exactly when there was one and dropnet returned true. For example,
        // "changed, No" gives true && !true = false, so the net is dropped, while "changed,
        // Cancel" gives true && !false = true, so it is kept.
        QCOMPARE(bool(work().network()), hasnet && !result);
        QCOMPARE(window->control(allin_id::net_icon)->isVisible(), hasnet && !result);
        if (answer >= 0) {
            // There is one prompt, the yes/no/cancel save question, with the stop icon, owned by
            // the main window.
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
        // closes and netkept are checked apart. "unchanged net, Exit" closes the window yet keeps
        // the network, while "changed, Yes" closes it and drops the network.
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
        // No training row queues an answer, so each expects no prompt at all during a run. The
        // close box is expected to stop the run, and the two Exit paths are expected to be ignored
        // or refused.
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

        // closewindow dispatches on the row's "how". "exit" triggers the menu action and "command"
        // calls the command directly. "button" clicks the close button, and any other value, the
        // "box" rows, calls QWidget::close.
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
        // checkwindow runs inside the run and again after it, so the same expectations must hold
        // both while training and once idle.
        const auto checkwindow = [&] {
            QCOMPARE(window->isVisible(), !closes);
            QCOMPARE(bool(work().network()), netkept);
            // The icon counts as visible only while the window is open and holds the network. In
            // "unchanged net, Exit" the net is kept but the window is hidden, so Qt reports the
            // child icon as not visible.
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
            // After train_while returns, the session must be idle, whether the close box stopped
            // the run or Exit was ignored.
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
            // Yes and No, with No the default: Enter and Escape keep the work.
            QCOMPARE(m.buttons, boxbuttons::yesnokeep);
            QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        } else {
            // Rows without an answer, including every training row, must raise no box at all.
            QVERIFY(script->messages.empty());
        }
    }

    void realboxkeepsachangednetwork_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    // With the real boxes, as a user closes: Enter and Escape at "Lose your
    // changes ?" both keep the window and the changed network.
    void realboxkeepsachangednetwork()
    {
        QFETCH(int, key);
        // This is a separate window whose prompts are real QMessageBox dialogs, so Enter and
        // Escape go through Qt's own default and escape buttons rather than the scripted answers.
        neuralnetwindow real; // its own prompts: QMessageBox
        real.show();
        QVERIFY(QTest::qWaitForWindowExposed(&real));
        real.session().netspec() = {2, 1, 2};
        QVERIFY(real.session().make_network());
        real.session().set_changed(true);
        QString asked;
        // The handler is set up before close(), because close blocks in the modal box until the
        // key dismisses it. The box text is saved for the check afterwards.
        when_modal_up([&](QWidget& box) {
            asked = static_cast<QMessageBox&>(box).text();
            type_key_in(box, Qt::Key(key));
        });
        real.close();
        QCOMPARE(asked, QStringLiteral("Lose your changes ?"));
        QVERIFY(real.isVisible());
        QVERIFY(real.session().network() && real.session().changed());
        real.session().set_changed(false); // so that it may go
    }

    // After Stop the run still holds the network until its epoch ends: a
    // close then must not ask about it, let alone destroy it.
    void closeafterstopwaitsfortherun()
    {
        givenet();
        work().set_changed(true);
        train_while([&] {
            window->control<QAbstractButton>(allin_id::stop)->click();
            // After Stop the state is stopping, not idle. The close that follows is refused
            // silently, with no question and the network kept.
            QCOMPARE(work().state(), runstate::stopping);
            window->close();
            QVERIFY(window->isVisible());
            QVERIFY(work().network());
            QVERIFY(script->messages.empty());
        });
        QVERIFY(work().idle());
        QVERIFY(work().network());
        // Once the run is idle, the close asks again. Yes to losing the changes lets the window
        // go.
        script->answer(boxanswer::yes);
        window->close();
        QVERIFY(!window->isVisible());
    }

    // The lock-out during a run is checked item by item. Ids in hidden are hidden, all other
    // buttons shown, and every button except the close button is enabled. Only the menu commands
    // in greyed are disabled. After the run, everything is shown and enabled again.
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
        // The net icon stays visible after the run because it is outside the hidden set.
        QVERIFY(window->control(allin_id::net_icon)->isVisible()); // the icon is not part of it
    }

    void closebuttonsforgetthefiles()
    {
        choose_files(path("x.dat"), path("x.log"));
        QVERIFY(work().files().dataspecified() && work().files().logspecified());
        QCOMPARE(edittext(*window, allin_id::data_file), QString::fromStdString(path("x.dat")));
        QCOMPARE(edittext(*window, allin_id::log_file), QString::fromStdString(path("x.log")));
        const QString shown = status();
        // Clicking the close buttons clears the specified flags and the edit fields, but files()
        // still keeps the data file name.
        window->control<QAbstractButton>(allin_id::data_close)->click();
        window->control<QAbstractButton>(allin_id::log_close)->click();
        QVERIFY(!work().files().dataspecified() && !work().files().logspecified());
        QVERIFY(edittext(*window, allin_id::data_file).isEmpty() &&
                edittext(*window, allin_id::log_file).isEmpty());
        QCOMPARE(work().files().datafilename(), path("x.dat"));
        // The closed log is still the one Edit shows.
        QCOMPARE(work().files().log_to_show(), path("x.log"));
        // The status text before and after the clicks must match exactly.
        QCOMPARE(status(), shown); // closing shows no status
    }

    // The log's last lines are written on closing; a failure there is told.
    void closelogfilereportsafailedwrite()
    {
        const std::string data = path("d.dat");
        // A real data file copied from the xor example lets open() succeed, so only the log write
        // can fail.
        write_file(data, read_file(example_file("xor.dat")));
        reset_io_result();
        work().files().use_data_file(data);
        // /dev/full accepts the open, but writes to it fail for lack of space. The failure
        // therefore appears only when the buffered line is written out on closing.
        work().files().use_log_file("/dev/full", false);
        QVERIFY(work().files().open().ok());
        QVERIFY(work().files().logopen());
        work().files().log().write("line");
        // The error box needs an OK answer queued before closelogfile.
        script->answer(boxanswer::ok);
        window->closelogfile();
        QVERIFY(!work().files().logopen());
        QCOMPARE(script->messages.size(), std::size_t{1});
        // The error box has no owner window and an empty caption, unlike the closing questions.
        QVERIFY(!script->messages[0].owned);
        QCOMPARE(script->messages[0].caption, QString());
        QCOMPARE(script->messages[0].text,
                 QStringLiteral("Could not write the log file /dev/full"));
        // io_pending must be 0, so the failure is reported during closelogfile rather than left
        // for later.
        QCOMPARE(io_pending(), 0);
    }
};

// QTEST_MAIN builds main to run every private slot of closingtest. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(closingtest)
#include "closing_test.moc"
