// Train, Run and Stop, driven as a user drives them: New through its
// dialogs, the files through the file dialogs, the commands by number or by
// clicks delivered while the training loop lets the window work.

#include "gnat3/window/trainingsteps.hpp"

class trainingtest : public trainingwindowtest {
    Q_OBJECT

private slots:
    // Two hidden neurons, and eight, a layer wide enough for the vector
    // loops (the epoch passes each learning step and the next run as one).
    void trainxorlogsitssectionsinorder_data()
    {
        QTest::addColumn<int>("nhidden");
        QTest::newRow("2-2-1") << 2;
        QTest::newRow("2-8-1") << 8;
    }

    void trainxorlogsitssectionsinorder()
    {
        QFETCH(int, nhidden);
        xorsetup(0.1, 20000, nhidden);
        window->command(allin_id::train);

        QCOMPARE(status(), QStringLiteral("Trained !"));
        QVERIFY(work().idle());
        QVERIFY(work().changed());
        QVERIFY(work().files().dataopen() && work().files().logopen());
        QVERIFY(heldopen(path("xor.dat"))); // what unopenablefilesrefuse sees closed
        QVERIFY(!window->control(allin_id::read_net)->isHidden()); // the lock-out is undone
        QCOMPARE(edittext(*window, allin_id::learn_rate), QStringLiteral(" 0.500"));
        QCOMPARE(edittext(*window, allin_id::progress_momentum), QStringLiteral(" 0.800"));

        const reference ref = trainxor(0.1, 20000, static_cast<std::int16_t>(nhidden));
        QVERIFY(ref.epochs < 20001); // it learns before the limit
        QCOMPARE(edittext(*window, allin_id::epoch_count), QString::number(ref.epochs));
        QCOMPARE(edittext(*window, allin_id::current_error),
                 QString::fromStdString(format_real(ref.errsum, 10, 4)));

        const std::string log = closedlog();
        QCOMPARE(log.substr(0, xor_matrices_log.size()), xor_matrices_log);
        QCOMPARE(between(log, xor_matrices_log, "\r\nNetwork response: \r\n\r\n"), ref.events);
        const std::string response = between(log, "\r\nNetwork response: \r\n\r\n", "\r\nFinal");
        QCOMPARE(count(response, "\r\n"), 4);
        QVERIFY(response.starts_with(" inputvec  :    0.00    0.00 response :"));
        QCOMPARE(between(log, "\r\nFinal Weights\r\n\r\n", "\r\n \r\n\r\n"), ref.weights);
        QVERIFY(log.ends_with(ref.weights + "\r\n \r\n\r\n"));
        QCOMPARE(count(log, "Unexpected"), 0);
    }

    // The test comes after the count is raised: one epoch more than the
    // maximum iterations.
    void countingrule_data()
    {
        QTest::addColumn<int>("maxiterations");
        QTest::newRow("0: one epoch") << 0;
        QTest::newRow("12: thirteen") << 12;
        QTest::newRow("20000: 20001") << 20000;
    }

    void countingrule()
    {
        QFETCH(int, maxiterations);
        xorsetup(0.0, maxiterations);
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        QCOMPARE(edittext(*window, allin_id::epoch_count), QString::number(maxiterations + 1));
        const reference ref = trainxor(0.0, maxiterations);
        QCOMPARE(ref.epochs, maxiterations + 1);
        const std::string log = closedlog();
        QCOMPARE(between(log, xor_matrices_log, "\r\nNetwork response: "), ref.events);
        QCOMPARE(between(log, "\r\nFinal Weights\r\n\r\n", "\r\n \r\n\r\n"), ref.weights);
    }

    // Stop is a click handled inside the loop; the run ends after the
    // current epoch and still logs the answers and the weights.
    void stopfrominsidetheloop_data()
    {
        QTest::addColumn<int>("delayms");
        QTest::newRow("at the first event pass") << 0;
        QTest::newRow("while epochs run") << 40;
    }

    void stopfrominsidetheloop()
    {
        QFETCH(int, delayms);
        // Far more epochs than the delay lets run: a 2-2-1 epoch takes well
        // under a microsecond.
        constexpr int maxiterations = 5'000'000;
        xorsetup(0.0, maxiterations);
        QStringList shown;
        connect(window.get(), &neuralnetwindow::status_shown, this,
                [&shown](const QString& text) { shown << text; });
        bool trainingwhenclicked = false;
        QTimer::singleShot(delayms, window.get(), [&] {
            trainingwhenclicked = work().state() == runstate::training;
            clickstop();
            QCOMPARE(work().state(), runstate::stopping);
        });
        window->command(menu_id::train);

        QVERIFY(trainingwhenclicked);
        QCOMPARE(shown, (QStringList{"Training", "Stopped", "Unexpected stop"}));
        QVERIFY(work().idle());
        const int epochs = edittext(*window, allin_id::epoch_count).toInt();
        QVERIFY2(epochs >= 1 && epochs <= maxiterations, qPrintable(QString::number(epochs)));
        const std::string log = closedlog();
        // The stop title sits between the progress lines and the answers.
        const std::string stoptitle = "\r\n ---- Unexpected Training stop ! -----\r\n\r\n";
        QVERIFY(log.find(stoptitle + "\r\nNetwork response: \r\n\r\n") != std::string::npos);
        QCOMPARE(count(between(log, xor_matrices_log, stoptitle), "Event # "), epochs / 5);
        QVERIFY(log.ends_with("\r\n \r\n\r\n"));
        QCOMPARE(count(log, "Final Weights"), 1);
    }

    // Train while training, and Train in the moment after Stop, are refused:
    // one run, one log.
    void secondtrainisrefusedinsidethefirst()
    {
        xorsetup(0.0, 100000);
        QStringList seen;
        QTimer::singleShot(0, window.get(), [&] {
            window->control<QAbstractButton>(allin_id::train)->click();
            seen << status();
            clickstop();
            window->command(menu_id::train);
            seen << status();
        });
        window->command(menu_id::train);
        QCOMPARE(seen, (QStringList{"Setup not complete !", "Setup not complete !"}));
        QCOMPARE(script->beeps, 2);
        QCOMPARE(status(), QStringLiteral("Unexpected stop"));
        const std::string log = closedlog();
        QCOMPARE(count(log, "IO MATRIX"), 1);
        QCOMPARE(count(log, "Final Weights"), 1);
    }

    // The first values shown are 0 and 9999.0000, before any epoch.
    void progressstartsat9999()
    {
        xorsetup(0.0, 100000);
        QStringList first;
        QTimer::singleShot(0, window.get(), [&] {
            first << edittext(*window, allin_id::epoch_count)
                  << edittext(*window, allin_id::current_error);
            clickstop();
        });
        window->command(menu_id::train);
        QCOMPARE(first, (QStringList{"0", " 9999.0000"}));
    }

    void setupnotcomplete_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("hasdata");
        QTest::addColumn<bool>("haslog");
        QTest::newRow("Train, no data file") << menu_id::train << true << false << true;
        QTest::newRow("Train, no log file") << menu_id::train << true << true << false;
        QTest::newRow("Train, no network") << menu_id::train << false << true << true;
        QTest::newRow("Run, no data file") << menu_id::run << true << false << true;
        QTest::newRow("Run, no log file") << menu_id::run << true << true << false;
        QTest::newRow("Run, no network") << menu_id::run << false << true << true;
    }

    void setupnotcomplete()
    {
        QFETCH(int, command);
        QFETCH(bool, hasnet);
        QFETCH(bool, hasdata);
        QFETCH(bool, haslog);
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        if (hasnet) seedednewnet(2, 2, 1);
        // Named either way: the choice, not the name, is what counts.
        work().files().use_data_file(path("xor.dat"));
        if (!hasdata) work().files().closedatafile();
        work().files().use_log_file(path("x.log"), false);
        if (!haslog) work().files().closelogfile();
        // Then a box says what is missing; one that offers a log is cancelled.
        const bool offer = hasnet && hasdata && !haslog;
        if (offer)
            script->press(2);
        else
            script->answer(boxanswer::ok);
        window->command(command);
        QCOMPARE(script->beeps, 1);
        QCOMPARE(status(), QStringLiteral("Setup not complete !"));
        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].named.size(), offer ? 3 : 0);
        QVERIFY(!work().files().dataopen() && !work().files().logopen() && work().idle());
        QVERIFY(!QFile::exists(QString::fromStdString(path("x.log"))));
    }

    // The keys dispatch their commands, through the same prompts.
    void keysdispatchcommands_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<int>("command"); // the menu item the key triggers
        QTest::newRow("Ctrl+N: New") << QKeySequence(Qt::CTRL | Qt::Key_N) << menu_id::new_net;
        QTest::newRow("Ctrl+O: Open") << QKeySequence(Qt::CTRL | Qt::Key_O) << menu_id::open_net;
        QTest::newRow("Ctrl+S: Save") << QKeySequence(Qt::CTRL | Qt::Key_S) << menu_id::save_net;
        QTest::newRow("Ctrl+T: Train") << QKeySequence(Qt::CTRL | Qt::Key_T) << menu_id::train;
        QTest::newRow("Ctrl+R: Run") << QKeySequence(Qt::CTRL | Qt::Key_R) << menu_id::run;
        QTest::newRow("F1: Gnat Help") << QKeySequence(Qt::Key_F1) << menu_id::help;
    }

    void keysdispatchcommands()
    {
        QFETCH(QKeySequence, key);
        QFETCH(int, command);
        QSignalSpy triggered(window->menu_item(command), &QAction::triggered);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QKeyCombination k = key[0];
        if (k == (Qt::CTRL | Qt::Key_N)) script_new_net(*script, 3, 4, 2);
        // The box that says what Train and Run lack.
        if (k == (Qt::CTRL | Qt::Key_T) || k == (Qt::CTRL | Qt::Key_R))
            script->answer(boxanswer::ok);
        if (k == (Qt::CTRL | Qt::Key_O)) script->choose_file_with({"", false});
        if (k == (Qt::CTRL | Qt::Key_S)) {
            seedednewnet(2, 2, 1);
            script->choose_file_with({path("keyed.ann"), true});
        }
        QTest::keySequence(window.get(), key);
        QCOMPARE(triggered.count(), 1);
        if (k == (Qt::CTRL | Qt::Key_N)) {
            QVERIFY(work().network());
            QCOMPARE(work().three_layer()->ninput, 3);
            QCOMPARE(work().three_layer()->noutput, 2);
        }
        if (k == (Qt::CTRL | Qt::Key_O)) {
            QCOMPARE(script->filedialogs.size(), std::size_t{1});
            QCOMPARE(script->filedialogs.back().kind, filedialogkind::open);
        }
        if (k == (Qt::CTRL | Qt::Key_S))
            QVERIFY(QFile::exists(QString::fromStdString(path("keyed.ann"))));
        // No files chosen: Train and Run each refuse, once.
        if (k == (Qt::CTRL | Qt::Key_T) || k == (Qt::CTRL | Qt::Key_R)) {
            QCOMPARE(script->beeps, 1);
            QCOMPARE(status(), QStringLiteral("Setup not complete !"));
        }
        if (k == QKeyCombination(Qt::Key_F1)) {
            auto* help = window->findChild<helpwindow*>();
            QVERIFY(help && help->isVisible());
        }
    }

    // During a run New and Open are greyed: their keys do nothing (an
    // unexpected prompt would fail the test) and the network stays.
    void keysblockedduringarun()
    {
        xorsetup(0.0, 100000);
        const backpropnet* before = work().three_layer();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        bool greyed = false;
        QTimer::singleShot(0, window.get(), [&] {
            greyed = !window->menu_item(menu_id::new_net)->isEnabled() &&
                     !window->menu_item(menu_id::open_net)->isEnabled();
            QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_N));
            QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
            clickstop();
        });
        window->command(menu_id::train);
        QVERIFY(greyed);
        QCOMPARE(work().network(), before);
        QCOMPARE(script->filedialogs.size(), std::size_t{2}); // the two of xorsetup
        QCOMPARE(status(), QStringLiteral("Unexpected stop"));
    }

    // Escape is Stop's key while a run goes: the run ends after its epoch
    // as after the button, with "Unexpected stop". Idle, Escape does nothing
    // at all: no prompt, no status, the window and the network stay.
    void escapestopsarunonly_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("during a run") << true;
        QTest::newRow("idle") << false;
    }

    void escapestopsarunonly()
    {
        QFETCH(bool, running);
        seedednewnet(2, 2, 1);
        work().set_changed(true);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QStringList shown;
        connect(window.get(), &neuralnetwindow::status_shown, this,
                [&shown](const QString& text) { shown << text; });
        if (running) {
            runstate afterkey = runstate::idle;
            train_while([&] {
                QTest::keyClick(window.get(), Qt::Key_Escape);
                afterkey = work().state();
            });
            QCOMPARE(afterkey, runstate::stopping);
            // After the statuses of the files that train_while chose.
            QCOMPARE(shown.sliced(shown.indexOf("Training")),
                     (QStringList{"Training", "Stopped", "Unexpected stop"}));
        } else {
            QTest::keyClick(window.get(), Qt::Key_Escape);
            QVERIFY(shown.isEmpty());
        }
        QVERIFY(work().idle() && work().network() && window->isVisible());
        QVERIFY(script->messages.empty());
    }

    // Nothing of another network or another command stays on show: Epoch
    // Count and Current Error go with Reset, New and Open; Run shows its own
    // pattern count and summed error; Open shows the file's parameters; and
    // the weight pane repaints for the new network.
    void displaysfollowthework()
    {
        const auto text = [this](int id) { return window->control<QLineEdit>(id)->text(); };
        xorsetup(0.1, 50);
        window->command(menu_id::train);
        QVERIFY(!text(allin_id::epoch_count).isEmpty());

        window->command(menu_id::run);
        QCOMPARE(text(allin_id::epoch_count).trimmed(), QStringLiteral("4"));
        double sum = 0.0;
        dynavec input(2);
        for (const auto& p : xorpatterns) {
            input.put(1, p[0]);
            input.put(2, p[1]);
            work().three_layer()->run(input);
            sum += std::fabs(p[2] - work().three_layer()->outfield->at(0)->output);
        }
        QVERIFY(std::fabs(text(allin_id::current_error).toDouble() - sum) < 1e-4);

        window->command(allin_id::reset);
        QVERIFY(text(allin_id::epoch_count).isEmpty() && text(allin_id::current_error).isEmpty());

        window->command(menu_id::train);
        save_as_file(path("a.ann"));
        work().trainparams().learnrate = 0.2;
        window->showparameters();
        QCOMPARE(text(allin_id::learn_rate), QStringLiteral(" 0.200"));
        script->choose_file_with({path("a.ann"), true});
        window->command(menu_id::open_net);
        QCOMPARE(text(allin_id::learn_rate), QStringLiteral(" 0.500"));
        QCOMPARE(text(allin_id::progress_rate), QStringLiteral(" 0.500"));
        QVERIFY(text(allin_id::epoch_count).isEmpty() && text(allin_id::current_error).isEmpty());

        // Open closed the data file: Run says so.
        script->answer(boxanswer::ok);
        window->command(menu_id::run);
        // Every New shows its network, whatever the counts behind the
        // pane's repaint have reached.
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 1) window->command(allin_id::data_edit); // a command that changes nothing
            QCoreApplication::processEvents();
            paintcounter paints(window->weight_pane());
            seedednewnet(3, 3, 1);
            QCoreApplication::processEvents();
            QVERIFY(paints.count > 0);
        }
        QVERIFY(text(allin_id::epoch_count).isEmpty() && text(allin_id::current_error).isEmpty());
    }
};

QTEST_MAIN(trainingtest)
#include "training_test.moc"
