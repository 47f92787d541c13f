// The network commands (New, Save, Open, Save As, Reset, Shake) and Undo,
// driven through the prompts a user answers.

#include "gnat3/window/commandsteps.hpp"

class commandstest : public commandwindowtest {
    Q_OBJECT

private slots:
    void newmakesthenetwork_data()
    {
        QTest::addColumn<bool>("sizeok");
        QTest::addColumn<bool>("transferok");
        QTest::newRow("both dialogs OK") << true << true;
        QTest::newRow("transfer cancelled: the choice still applies") << true << false;
        QTest::newRow("size cancelled") << false << false;
    }

    void newmakesthenetwork()
    {
        QFETCH(bool, sizeok);
        QFETCH(bool, transferok);
        work().transferchoice() = {1, 0, 0, 0, 1, 0}; // tanh, sigmoid
        save_as(path("old.ann")); // without a network: a file of none, named in the window
        QCOMPARE(work().netfilename(), path("old.ann"));
        QVERIFY(!work().netopenname().empty());
        work().set_changed(true);
        script->run_dialog_with([sizeok](QDialog& d) {
            set_text(d, netspec_id::in_count, "3");
            set_text(d, netspec_id::out_count, "2");
            set_text(d, netspec_id::hidden_count, "4");
            if (sizeok) return press_ok_or_cancel(d);
            d.reject();
            return d.result();
        });
        if (sizeok)
            script->run_dialog_with([transferok](QDialog& d) {
                if (transferok) return press_ok_or_cancel(d);
                d.reject();
                return d.result();
            });
        window->command(menu_id::new_net);

        QVERIFY(!work().changed());
        QVERIFY(work().netfilename().empty() && work().netopenname().empty());
        QVERIFY(edittext(*window, allin_id::net_name).isEmpty());
        QCOMPARE(bool(work().network()), sizeok);
        QCOMPARE(window->control(allin_id::net_icon)->isVisible(), sizeok);
        if (!sizeok) {
            QCOMPARE(status(), QStringLiteral("No Network"));
            QCOMPARE(labeltext(*window, allin_id::in_count), QStringLiteral("0"));
            return;
        }
        QCOMPARE(status(), QStringLiteral("New network created"));
        QCOMPARE(labeltext(*window, allin_id::in_count), QStringLiteral("3"));
        QCOMPARE(labeltext(*window, allin_id::hidden_count), QStringLiteral("4"));
        QCOMPARE(labeltext(*window, allin_id::out_count), QStringLiteral("2"));
        const backpropnet& net = *work().three_layer();
        QCOMPARE(net.learnrate, 0.5);
        QCOMPARE(net.momentum, 0.5);
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), 2);
        QCOMPARE(int(net.neuron_at(net.firstoutput()).signal), 5);
        QVERIFY(net.weights->get(1, net.firsthidden()) != 0.01); // shaken
    }

    // Save As, Save and Open through the safe writer and reader: the file
    // holds exactly the toolkit's bytes, and reads back as the same network.
    void saveandopenroundtrip()
    {
        new_net(2, 3, 1);
        work().set_changed(true);
        save_as(path("a.ann"));
        QCOMPARE(status(), QStringLiteral("Net saved"));
        QVERIFY(!work().changed());
        QCOMPARE(edittext(*window, allin_id::net_name), QString::fromStdString(path("a.ann")));
        QCOMPARE(read_file(path("a.ann")), filebytes(*work().three_layer(), path("ref1.ann")));

        window->command(allin_id::shake); // no status, the changed mark as it was
        QCOMPARE(status(), QStringLiteral("Net saved"));
        QVERIFY(!work().changed());
        work().set_changed(true);
        window->command(allin_id::save_net);
        QCOMPARE(status(), QStringLiteral("Net written"));
        QVERIFY(!work().changed());
        const std::string saved = read_file(path("a.ann"));
        QCOMPARE(saved, filebytes(*work().three_layer(), path("ref2.ann")));
        QVERIFY(saved != read_file(path("ref1.ann")));

        work().trainparams().learnrate = 0.1;
        work().netspec() = {7, 7, 7};
        work().three_layer()->learnrate = 0.25;
        window->command(allin_id::shake);
        work().set_changed(false);
        new_net(5, 5, 5);
        open(path("a.ann"));
        QVERIFY(work().network());
        QCOMPARE(filebytes(*work().three_layer(), path("ref3.ann")), saved);
        QCOMPARE(edittext(*window, allin_id::net_name), QString::fromStdString(path("a.ann")));
        QCOMPARE(work().netfilename(), path("a.ann"));
        QCOMPARE(work().netspec().incount, 2);
        QCOMPARE(work().netspec().hiddencount, 3);
        QCOMPARE(work().netspec().outcount, 1);
        QCOMPARE(work().trainparams().learnrate, 0.5);
        QCOMPARE(labeltext(*window, allin_id::hidden_count), QStringLiteral("3"));
        QCOMPARE(status(), QStringLiteral("New network created")); // left as it was
        // The dialogs start in the folder of the last network file.
        QCOMPARE(script->filedialogs.back().start, dir->path().toStdString() + "/*.ann");
    }

    // A save that fails is told, never called a success, and leaves the file
    // that was there byte for byte.
    void failedsaveskeeptheoldfile()
    {
        new_net(2, 2, 1);
        save_as(path("a.ann"));
        const std::string good = read_file(path("a.ann"));
        write_file(path("plain"), "x");

        work().set_changed(true);
        script->choose_file_with({path("plain/b.ann"), true});
        script->answer(boxanswer::ok);
        window->command(menu_id::save_as);
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not create file ! "));
        QVERIFY(!script->messages.back().owned);
        QCOMPARE(status(), QStringLiteral("Net saved")); // from the first save
        QVERIFY(work().changed());                       // the changes are not kept anywhere yet

        // Save to the good file, which cannot grow to the network's size.
        save_as(path("a.ann")); // the same network again: Save writes here
        QCOMPARE(read_file(path("a.ann")), good);
        work().set_changed(true);
        window->command(allin_id::shake);
        script->answer(boxanswer::ok);
        with_file_size_limit(good.size() / 2, [&] { window->command(menu_id::save_net); });
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not open file ! "));
        QCOMPARE(status(), QStringLiteral("Error during stream access"));
        QVERIFY(work().changed());
        QCOMPARE(read_file(path("a.ann")), good);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 2); // no temporary left

        // Save As cancelled after New leaves the pattern, which is no name.
        work().set_changed(false);
        new_net(2, 2, 1);
        script->choose_file_with({"", false});
        window->command(menu_id::save_as);
        QCOMPARE(work().netfilename(), std::string("*.ann"));
        script->answer(boxanswer::ok);
        window->command(menu_id::save_net);
        QCOMPARE(status(), QStringLiteral("Error during stream access"));
        QVERIFY(!QFile::exists("*.ann"));
    }

    void opentellswhatisnotanetwork_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated") << "cut.ann"
                                   << "No network present !";
        QTest::newRow("no network (Save As without one)") << "none.ann"
                                                          << "No network present !";
        QTest::newRow("text") << "text.ann"
                              << "No network present !";
        QTest::newRow("a folder") << "sub"
                                  << "No network present !";
        QTest::newRow("missing") << "missing.ann"
                                 << "Could not open file ! ";
    }

    void opentellswhatisnotanetwork()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        new_net(2, 2, 1);
        save_as(path("good.ann"));
        const std::string good = read_file(path("good.ann"));
        write_file(path("cut.ann"), good.substr(0, good.size() - 9));
        write_file(path("text.ann"), "this is not a network\r\n");
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        work().set_network(nullptr);
        save_as(path("none.ann"));
        QCOMPARE(read_file(path("none.ann")), std::string(2, '\0'));

        new_net(7, 5, 3);
        script->choose_file_with({path(file), true});
        script->answer(boxanswer::ok);
        window->command(menu_id::open_net);
        QCOMPARE(script->messages.back().text, message);
        QVERIFY(!work().network());
        QVERIFY(window->control(allin_id::net_icon)->isHidden());
        // No count of the network that is gone stays on show.
        for (int id : {allin_id::in_count, allin_id::hidden_count, allin_id::out_count})
            QCOMPARE(labeltext(*window, id), QStringLiteral("0"));
        if (message == "No network present !") {
            QCOMPARE(status(), QStringLiteral("Error"));
            QCOMPARE(work().netopenname(), std::string("*.ann"));
            QVERIFY(work().netfilename().empty());
            QVERIFY(edittext(*window, allin_id::net_name).isEmpty());
        }
        // The program goes on: a good file opens.
        open(path("good.ann"));
        QVERIFY(work().network());
    }

    // Save As never replaces the data or the log file in use, by any name:
    // Train would read the network as patterns, and the log would be lost
    // under its open handle.
    void saveasrefusesthefilesinuse_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("use");
        QTest::newRow("the data file") << "d.dat"
                                       << "data file";
        QTest::newRow("the data file through a link") << "link-to-d.ann"
                                                      << "data file";
        QTest::newRow("the open log") << "l.log"
                                      << "log file";
    }

    void saveasrefusesthefilesinuse()
    {
        QFETCH(QString, target);
        QFETCH(QString, use);
        const std::string data = read_file(example_file("xor.dat"));
        write_file(path("d.dat"), data);
        QVERIFY(QFile::link(QString::fromStdString(path("d.dat")),
                            QString::fromStdString(path("link-to-d.ann"))));
        script->choose_file_with({path("d.dat"), true});
        window->command(menu_id::data_file);
        script->choose_file_with({path("l.log"), true});
        window->command(menu_id::log_file);
        new_net(2, 2, 1);
        window->command(menu_id::run); // the log is open from here on
        QVERIFY(work().files().logopen());
        const std::string log = read_file(path("l.log"));
        work().set_changed(true);

        script->choose_file_with({path(target), true});
        script->answer(boxanswer::ok);
        window->command(menu_id::save_as);
        QCOMPARE(script->messages.back().text,
                 "The network was not saved: " + QString::fromStdString(path(target)) + " is the " +
                     use + " in use.");
        QVERIFY(work().changed());
        QCOMPARE(read_file(path("d.dat")), data);
        QCOMPARE(read_file(path("l.log")), log);
        QVERIFY(edittext(*window, allin_id::net_name).isEmpty());
        // Another name saves as ever.
        save_as(path("n.ann"));
        QCOMPARE(status(), QStringLiteral("Net saved"));
    }

    // Cancel in the file dialog, or in the question about a changed net,
    // changes nothing.
    void opencancelled()
    {
        new_net(2, 2, 1);
        save_as(path("a.ann"));
        const backpropnet* before = work().three_layer();
        work().set_changed(true);
        script->choose_file_with({"", false});
        window->command(allin_id::read_net);
        script->choose_file_with({path("a.ann"), true});
        script->answer(boxanswer::cancel);
        window->command(menu_id::open_net);
        QCOMPARE(work().network(), before);
        QVERIFY(work().changed());
        QCOMPARE(script->messages.back().caption, QStringLiteral("This net has changed"));
    }

    void resetandshake()
    {
        window->command(allin_id::reset); // no network: nothing
        window->command(allin_id::shake);
        QCOMPARE(status(), QStringLiteral("Idle"));
        new_net(2, 2, 1);
        backpropnet& net = *work().three_layer();
        window->command(allin_id::reset);
        QCOMPARE(status(), QStringLiteral("Weights Reset to near zero"));
        QVERIFY(!work().changed());
        const double w = net.weights->get(1, net.firsthidden());
        QVERIFY(w >= -0.5 && w < 0.5);
        QCOMPARE(net.weights->get(1, 2), 0.0); // masked
        window->command(allin_id::shake);
        QVERIFY(net.weights->get(1, net.firsthidden()) != w);
        QCOMPARE(net.weights->get(1, 2), 0.0);
    }

    // Ctrl+Z after a Reset brings back the very network: saved again, it
    // gives the same bytes as before the Reset.
    void undoafterresetgivesthesamebytes()
    {
        new_net(2, 3, 1);
        save_as(path("a.ann"));
        window->command(allin_id::reset);
        QVERIFY(filebytes(*work().three_layer(), path("reset.ann")) != read_file(path("a.ann")));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(status(), QStringLiteral("Undone"));
        save_as(path("b.ann"));
        QCOMPARE(read_file(path("b.ann")), read_file(path("a.ann")));
    }

    // Undo brings back the network before each change (weights, sizes, file
    // name shown, changed mark); Redo makes the change again.
    void undoandredoeachchange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("Reset") << int(allin_id::reset);
        QTest::newRow("Shake") << int(allin_id::shake);
        QTest::newRow("New") << int(menu_id::new_net);
        QTest::newRow("Open") << int(menu_id::open_net);
    }

    void undoandredoeachchange()
    {
        QFETCH(int, change);
        const std::string other = path("other.ann");
        QVERIFY(write_network_file(other, backpropnet(3, 2, 2, 0.5, 0.5)).ok);
        new_net(2, 3, 1);
        save_as(path("a.ann"));
        work().set_changed(true);
        const std::string before = filebytes(*work().three_layer(), path("before.ann"));
        // Open asks for the file first; both then hear "This net has changed": not saved.
        if (change == menu_id::open_net) script->choose_file_with({other, true});
        if (change == menu_id::new_net || change == menu_id::open_net)
            script->answer(boxanswer::no);
        if (change == menu_id::new_net) script_new_net(*script, 4, 5, 2);
        window->command(change);
        QVERIFY(work().network());
        const std::string after = filebytes(*work().three_layer(), path("after.ann"));
        const std::string aftername = work().netfilename();
        const QString aftershown = edittext(*window, allin_id::net_name);
        const QString afterin = labeltext(*window, allin_id::in_count);
        QVERIFY(after != before);
        QVERIFY(window->menu_item(editmenu_id::undo)->isEnabled());
        QVERIFY(!window->menu_item(editmenu_id::redo)->isEnabled());

        window->command(editmenu_id::undo);
        QCOMPARE(filebytes(*work().three_layer(), path("undone.ann")), before);
        QCOMPARE(work().netfilename(), path("a.ann"));
        QCOMPARE(edittext(*window, allin_id::net_name), QString::fromStdString(path("a.ann")));
        QCOMPARE(labeltext(*window, allin_id::in_count), QStringLiteral("2"));
        QCOMPARE(labeltext(*window, allin_id::hidden_count), QStringLiteral("3"));
        QCOMPARE(work().netspec().incount, 2);
        QVERIFY(work().changed());
        QVERIFY(!window->menu_item(editmenu_id::undo)->isEnabled());
        QVERIFY(window->menu_item(editmenu_id::redo)->isEnabled());

        window->command(editmenu_id::redo);
        QCOMPARE(status(), QStringLiteral("Redone"));
        QCOMPARE(filebytes(*work().three_layer(), path("redone.ann")), after);
        QCOMPARE(work().netfilename(), aftername);
        QCOMPARE(edittext(*window, allin_id::net_name), aftershown);
        QCOMPARE(labeltext(*window, allin_id::in_count), afterin);
        QVERIFY(window->menu_item(editmenu_id::undo)->isEnabled());
        QVERIFY(!window->menu_item(editmenu_id::redo)->isEnabled());
    }

    // Several steps come back in the reverse order; a new change forgets
    // what Redo could have made again.
    void undoseveralsteps()
    {
        new_net(2, 2, 1);
        std::vector<std::string> states;
        for (int k = 0; k < 3; ++k) {
            states.push_back(filebytes(*work().three_layer(), path("s.ann")));
            window->command(allin_id::shake);
        }
        for (int k = 2; k >= 0; --k) {
            window->command(editmenu_id::undo);
            QCOMPARE(filebytes(*work().three_layer(), path("s.ann")), states[std::size_t(k)]);
        }
        QVERIFY(!window->menu_item(editmenu_id::undo)->isEnabled());
        window->command(editmenu_id::redo);
        QCOMPARE(filebytes(*work().three_layer(), path("s.ann")), states[1]);
        window->command(allin_id::shake);
        QVERIFY(!window->menu_item(editmenu_id::redo)->isEnabled());
    }

    // Nothing to undo: the items are greyed and the commands do nothing.
    void undowithnothingdoesnothing()
    {
        // Edit sits after File, as on most desktops.
        QCOMPARE(window->menuBar()->actions().at(1)->text(), QStringLiteral("&Edit"));
        QVERIFY(!window->menu_item(editmenu_id::undo)->isEnabled());
        QVERIFY(!window->menu_item(editmenu_id::redo)->isEnabled());
        window->command(editmenu_id::undo);
        window->command(editmenu_id::redo);
        QCOMPARE(status(), QStringLiteral("Idle"));
        QVERIFY(!work().network());
        new_net(2, 2, 1); // there was no network to bring back
        const backpropnet* made = work().three_layer();
        QVERIFY(!window->menu_item(editmenu_id::undo)->isEnabled());
        window->command(editmenu_id::undo);
        QCOMPARE(work().network(), made);
        QCOMPARE(status(), QStringLiteral("New network created"));
    }

    // During a run the running loop holds the network: Undo is greyed and
    // refused, while Shake (allowed) still keeps its step for later.
    void undolockedduringarun()
    {
        new_net(2, 2, 1);
        window->command(allin_id::shake);
        const backpropnet* running = work().three_layer();
        bool greyed = false;
        train_while([&] {
            greyed = !window->menu_item(editmenu_id::undo)->isEnabled() &&
                     !window->menu_item(editmenu_id::redo)->isEnabled();
            window->command(editmenu_id::undo);
        });
        QVERIFY(greyed);
        QCOMPARE(work().network(), running);
        QVERIFY(window->menu_item(editmenu_id::undo)->isEnabled());
    }

    // A network saved and changed again, then saved once more: Undo brings
    // back a network its file no longer holds, which must be marked changed
    // so that closing asks. Save during a run is followed by more learning:
    // the network is marked changed again once the run goes on.
    void changesaftersavingstaymarked()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        new_net(2, 2, 1);
        choose_files(path("xor.dat"), path("x.log"));
        work().trainparams().maxiterations = 5;
        window->command(menu_id::train);
        save_as(path("a.ann"));
        QVERIFY(!work().changed());
        window->command(allin_id::shake);
        window->command(menu_id::train);
        window->command(menu_id::save_net);
        QVERIFY(!work().changed());
        window->command(editmenu_id::undo);
        QCOMPARE(status(), QStringLiteral("Undone"));
        QVERIFY(work().changed());
        QVERIFY(window->isWindowModified());

        window->command(menu_id::save_net);
        QVERIFY(!work().changed());
        bool savedclean = false;
        train_while([&] {
            window->command(menu_id::save_net);
            savedclean = !work().changed();
        });
        QVERIFY(savedclean);
        QVERIFY(work().changed());
        QVERIFY(window->isWindowModified());
    }

    // A network above the size limit is not copied: the status says so (at
    // once, or when Undo is asked after Reset's own status) and Undo brings
    // nothing back (earlier steps would skip the change). A network that can
    // be kept again ends the refusal.
    void undorefusesatoolargenetwork()
    {
        const QString refused = QStringLiteral("Too large to undo: over 4000000 weights");
        new_net(2, 2, 1);
        window->command(allin_id::shake);
        work().set_network(std::make_unique<backpropnet>(999, 999, 3, 0.5, 0.5)); // 2002^2 weights
        const backpropnet* large = work().three_layer();
        window->command(allin_id::shake);
        QCOMPARE(status(), refused);
        window->command(allin_id::reset);
        QCOMPARE(status(), QStringLiteral("Weights Reset to near zero"));
        window->command(editmenu_id::undo);
        QCOMPARE(status(), refused);
        QCOMPARE(work().network(), large);
        QVERIFY(!window->menu_item(editmenu_id::redo)->isEnabled());

        work().set_network(std::make_unique<backpropnet>(2, 2, 1, 0.5, 0.5));
        window->command(allin_id::shake);
        window->command(editmenu_id::undo);
        QCOMPARE(status(), QStringLiteral("Undone"));
        QVERIFY(!window->menu_item(editmenu_id::undo)->isEnabled());
    }
};

QTEST_MAIN(commandstest)
#include "commands_test.moc"
