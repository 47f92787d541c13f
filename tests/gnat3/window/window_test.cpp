// The main window: its start state, the shared operations, the parameter
// commands and the Random box.

#include "gnat3/window/mainwindowsteps.hpp"

class maintest : public mainwindowtest {
    Q_OBJECT

private slots:
    // Pins the start state on both sides: what the widgets show (title, Idle, zero layer counts,
    // empty parameter, file and progress edits, hidden icon, clear check boxes) and what the work
    // object holds (no network, idle, the *.ann open pattern, an iteration limit of 20000). A
    // changed start value on either side fails here.
    void freshstartshowsidleandnonetwork()
    {
        QCOMPARE(window->windowHandle()->title(), QStringLiteral("Backpropagation Network"));
        QCOMPARE(status(), QStringLiteral("Idle"));
        QCOMPARE(edittext(*window, allin_id::net_name), QStringLiteral("No Network"));
        for (int id : {allin_id::in_count, allin_id::hidden_count, allin_id::out_count})
            QCOMPARE(labeltext(*window, id), QStringLiteral("0"));
        // QVERIFY2 carries the id as its message, so a failure names the edit that was not empty
        // rather than only the loop.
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
        // Only direct children are taken, because a widget nested deeper has its geometry relative
        // to its own parent, which would not compare with the client's rectangle.
        QWidget* client = window->template_area();
        QList<QWidget*> solid;
        for (QWidget* w : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QVERIFY2(client->rect().contains(w->geometry()), qPrintable(w->objectName()));
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) solid << w;
        }
        // The count guards the overlap loop below: if a control vanished or changed type, fewer
        // pairs would be compared and the test could still pass.
        QCOMPARE(solid.size(), 29); // 17 buttons and check boxes, 12 edits
        // Each unordered pair is compared once, b starting after a; 29 widgets give 29 × 28 / 2 =
        // 406 comparisons, and a failure names both widgets of the pair.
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
        // Unlike the layout test, this search is recursive, so a button or edit inside a nested
        // widget still counts; the expected total is again 29.
        QWidget* client = window->control(allin_id::train)->parentWidget(); // the template's area
        for (QWidget* w : client->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) controls << w;
        QCOMPARE(controls.size(), 29);
        // These are labels and an icon, not buttons or edits, so the search above does not find
        // them and they are added by id.
        for (int id : {allin_id::status, allin_id::in_count, allin_id::hidden_count,
                       allin_id::out_count, allin_id::net_icon})
            controls << window->control(id);
        for (const QWidget* w : controls)
            QVERIFY2(!w->toolTip().isEmpty(), qPrintable(w->objectName()));
        // The menu commands plus Undo and Redo make up the items whose tooltips are checked one by
        // one.
        QList<int> items(std::begin(menucommands), std::end(menucommands));
        items << editmenu_id::undo << editmenu_id::redo;
        for (int c : items) {
            const QAction* item = window->menu_item(c);
            const QString tip = item->toolTip();
            // Qt's own tooltip is the item's text: ours says more.
            QVERIFY2(!tip.isEmpty() && tip != item->text().remove(QLatin1Char('&')),
                     qPrintable(tip));
            // NativeText is the platform's own spelling of the key, the same text a tooltip must
            // end with, as in the Ctrl+R of the Run tip below.
            const QString key = item->shortcut().toString(QKeySequence::NativeText);
            // Ties a closing parenthesis to a shortcut both ways: an item with a key must end in
            // ')', and one without a key may not, so a tip cannot claim a key the item lacks.
            QVERIFY2(key.isEmpty() == !tip.endsWith(QLatin1Char(')')), qPrintable(tip));
            if (!key.isEmpty())
                QVERIFY2(tip.endsWith(QStringLiteral(" (") + key + QLatin1Char(')')),
                         qPrintable(tip));
            // An item of a popup menu (Train and Run sit on the bar itself).
            if (auto* popup = qobject_cast<QMenu*>(item->parent()))
                QVERIFY2(popup->toolTipsVisible(), qPrintable(tip));
        }
        // Three tips are compared in full: a menu item, an Edit item and a button whose tip ends
        // with the Train key, although the loop above checks keys only for menu items.
        QCOMPARE(window->menu_item(menu_id::run)->toolTip(),
                 QStringLiteral("Log the network's answer to every pattern of the data file "
                                "(Ctrl+R)"));
        QCOMPARE(window->menu_item(editmenu_id::undo)->toolTip(),
                 QStringLiteral("Bring back the network as it was before the last Reset, Shake, "
                                "New or Open (Ctrl+Z)"));
        QCOMPARE(window->control(allin_id::train)->toolTip(),
                 QStringLiteral("Train the network on the data file (Ctrl+T)"));
    }

    // Each row pairs a control id with its exact tooltip, so any change to the wording of these
    // four tips must change its row too.
    void tooltipssaywhathappens_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tip");
        QTest::newRow("Append") << allin_id::append
                                << "Read when the log file is chosen: ticked, the first Train or "
                                   "Run adds to the file's end; clear, it empties the file. "
                                   "Either way the log then stays open and every later Train and "
                                   "Run adds to it, until it is closed or another is chosen";
        QTest::newRow("Random") << allin_id::random
                                << "Present the patterns in a fresh shuffled order every epoch; "
                                   "clear (as at start), in the file's order";
        QTest::newRow("Epoch size") << allin_id::epoch_size
                                    << "The epoch size: kept, but not used (an epoch presents "
                                       "every pattern once)";
        QTest::newRow("Stop") << allin_id::stop << "Stop training after the current epoch (Esc)";
    }

    // The tooltips say what happens: the log, once opened, takes every later
    // Train and Run (as the tests of the run files show), Random starts
    // clear, the epoch size is kept but not used, and Escape stops a run.
    void tooltipssaywhathappens()
    {
        QFETCH(int, id);
        QFETCH(QString, tip);
        QCOMPARE(window->control(id)->toolTip(), tip);
        // Random's tip says it starts clear, so this row also checks that both the box and the
        // work object's flag start off.
        if (id == allin_id::random) {
            QVERIFY(!window->control<QCheckBox>(allin_id::random)->isChecked());
            QVERIFY(!work().randomorder);
        }
    }

    // The displays are read-only to the eye too: no focus, so no caret.
    void displaystakenofocus()
    {
        // The data file edit is added by hand; the loop adds each edit the template marks
        // read-only, and together they must come to 12.
        QList<int> displays = {allin_id::data_file};
        for (const controlentry& entry : allin.controls)
            if (entry.kind == controlkind::edit && (entry.style & controlstyle::readonly))
                displays << entry.id;
        QCOMPARE(displays.size(), 12);
        for (int id : displays) {
            auto* edit = window->control<QLineEdit>(id);
            QVERIFY(edit->isReadOnly());
            // With Qt::NoFocus neither a click nor Tab gives the edit focus, so no caret appears
            // in it.
            QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        }
    }

    // The six checks run hidden tanh, sigmoid, linear, then output tanh, sigmoid, linear; the rows
    // expect codes 2 for tanh, 5 for sigmoid and 0 for linear. In "later check wins" hidden has
    // tanh and sigmoid set and gets sigmoid's 5, and output has tanh and linear and gets linear's
    // 0.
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
        // Value-initialised, so every entry starts at 0; each row's list must hold at least
        // choice.size() entries, since the loop indexes it by k.
        transferchoice choice{};
        for (std::size_t k = 0; k < choice.size(); ++k)
            choice[k] = static_cast<std::int16_t>(checks[static_cast<qsizetype>(k)]);
        work().transferchoice() = choice;
        // Two inputs, three hidden and two outputs, so the first loop below checks three neurons
        // and the second checks two.
        givenet(2, 3, 2);
        work().applytransfer();
        backpropnet& net = *work().three_layer();
        for (std::int16_t i = net.firsthidden(); i < net.firstoutput(); ++i)
            QCOMPARE(int(net.neuron_at(i).signal), hidden);
        for (std::int16_t i = net.firstoutput(); i < net.firstoutput() + 2; ++i)
            QCOMPARE(int(net.neuron_at(i).signal), output);
        QCOMPARE(int(net.neuron_at(1).signal), 0);           // inputs untouched
        QCOMPARE(int(net.neuron_at(net.count()).signal), 7); // offset untouched
        // Applying the choice must leave the global error code at 0.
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
        // The decimal displays are six characters: three decimals when the value fits, fewer
        // otherwise, so 0.5 gives " 0.500" and 100.0 gives "100.00"; 99.9996 rounds to 100.000 and
        // is cut to "100.00". The epoch size reads "None" in every row.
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
        // All four values come from the work object's training parameters, which showparameters
        // reads once a network is present.
        trainparams& params = work().trainparams();
        params.learnrate = rate;
        params.momentum = momentum;
        params.maxerror = maxerror;
        params.maxiterations = maxiterations;
        window->showparameters();
        // The default goes back to C right after the second call, so the comparisons below and any
        // later test run under the C locale.
        QLocale::setDefault(QLocale::c());
        const int ids[] = {allin_id::learn_rate, allin_id::momentum, allin_id::epoch_size,
                           allin_id::max_error, allin_id::max_iterations};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(edittext(*window, ids[k]), shown[k]);
        // The progress displays repeat the learn rate and momentum in the same format.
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

    void notimplementedcommandsaysso()
    {
        // The answer is queued before the command, so the scripted prompts answer the box it
        // raises and the command returns without waiting for a user.
        script->answer(boxanswer::ok);
        window->command(menu_id::not_implemented);
        QCOMPARE(script->messages.size(), std::size_t{1});
        const auto& m = script->messages[0];
        QCOMPARE(m.caption, QStringLiteral("Bad Luck"));
        QCOMPARE(m.text, QStringLiteral("Not implemented"));
        QCOMPARE(m.buttons, boxbuttons::ok);
        // This box belongs to the window, unlike the unowned box of the dialog that cannot run
        // further down.
        QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        // Nothing in the menu or the window issues it.
        QVERIFY(!window->menu_item(menu_id::not_implemented));
        QVERIFY(!window->control(menu_id::not_implemented));
    }

    void randomfollowsitsbox()
    {
        auto* box = window->control<QCheckBox>(allin_id::random);
        // Each click toggles the box, and the work object's randomorder follows at once, in both
        // directions.
        box->click();
        QVERIFY(work().randomorder);
        box->click();
        QVERIFY(!work().randomorder);
        window->control<QCheckBox>(allin_id::append)->click(); // Append is only read later
        QVERIFY(!work().files().appendlog());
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
        // The handler runs when the window opens its dialog. It records the caption and the
        // starting learn rate and iteration texts, types new values into four fields, then
        // accepts, or for Cancel rejects and returns the dialog's result.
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
        // The learn rate opens as "    0.5000", ten characters with four decimals, unlike the
        // six-character main display.
        QCOMPARE(opened, (QStringList{"Network Training Parameters", "    0.5000", "20000"}));
        // OK updates the training parameters even without a network; Cancel keeps 0.5 and 20000.
        QCOMPARE(work().trainparams().learnrate, ok ? 0.25 : 0.5);
        QCOMPARE(work().trainparams().maxiterations, ok ? 500 : 20000);
        if (!hasnet) {
            QVERIFY(edittext(*window, allin_id::learn_rate).isEmpty());
            return;
        }
        // With a network, OK also sets the network's own learn rate and momentum; on Cancel the
        // momentum stays 0.5 instead of the typed 0.9.
        QCOMPARE(work().three_layer()->learnrate, ok ? 0.25 : 0.5);
        QCOMPARE(work().three_layer()->momentum, ok ? 0.9 : 0.5);
        // On Cancel every display stays empty: a present network alone does not fill them, only
        // accepted parameters do.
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
        // This handler returns 0 and leaves the dialog as it opened; the window reports that with
        // an "Insufficient memory" box that has no owner.
        script->run_dialog_with([](QDialog&) { return 0; });
        script->answer(boxanswer::ok);
        window->command(menu_id::train_parameters);
        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text, QStringLiteral("Insufficient memory"));
        QVERIFY(!script->messages[0].owned);
    }

    void settransferappliestothenetwork()
    {
        // Without a network the command returns before any dialog, so the scripted prompts count
        // none.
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
        const backpropnet& net = *work().three_layer();
        // The clicks replace each layer's start check (hidden sigmoid, output linear), so each
        // layer keeps exactly one; the network then gets tanh's 2 for hidden and sigmoid's 5 for
        // output.
        QCOMPARE(work().transferchoice(), (transferchoice{1, 0, 0, 0, 1, 0}));
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), 2);
        QCOMPARE(int(net.neuron_at(net.firstoutput()).signal), 5);

        script->run_dialog_with([](QDialog& d) {
            auto& rd = static_cast<recorddialog&>(d);
            rd.control<QAbstractButton>(transfer_id::hidden_linear)->click();
            // A click followed by Cancel changes nothing, neither the stored choice nor the
            // network.
            d.reject();
            return d.result();
        });
        window->command(menu_id::set_transfer);
        QCOMPARE(work().transferchoice(), (transferchoice{1, 0, 0, 0, 1, 0}));
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), 2);

        // A result of -1 is reported as a dialog that could not open.
        script->run_dialog_with([](QDialog&) { return -1; });
        script->answer(boxanswer::ok);
        window->command(menu_id::set_transfer);
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not open dialog"));
    }
};

QTEST_MAIN(maintest)
#include "window_test.moc"
