// The choice of the data and log files, their Edit buttons, and Help and
// About, driven through the prompts a user answers.

#include "gnat3/window/commandsteps.hpp"

class filesandhelptest : public commandwindowtest {
    Q_OBJECT

private slots:
    void choose_data_file()
    {
        write_file(path("d.dat"), "t\r\np\r\n1 1\r\n");
        script->choose_file_with({path("d.dat"), true});
        window->command(allin_id::data_open);
        QCOMPARE(status(), QStringLiteral("Datafile specified"));
        QCOMPARE(edittext(*window, allin_id::data_file), QString::fromStdString(path("d.dat")));
        QVERIFY(work().files().dataspecified());
        QCOMPARE(script->filedialogs.back().kind, filedialogkind::open);
        QCOMPARE(script->filedialogs.back().start, std::string("*.dat"));

        script->choose_file_with({"", false});
        window->command(menu_id::data_file);
        QCOMPARE(status(), QStringLiteral("Datafile needs to be specified"));
        QVERIFY(!work().files().dataspecified() && work().files().datafilename().empty());
        // Left shown.
        QCOMPARE(edittext(*window, allin_id::data_file), QString::fromStdString(path("d.dat")));
        // The next dialog starts where the last data file was.
        QCOMPARE(script->filedialogs.back().start, dir->path().toStdString() + "/*.dat");
    }

    void choose_log_file_data()
    {
        QTest::addColumn<int>("answer"); // to "Logfile is open !"
        QTest::newRow("No keeps the open log") << int(boxanswer::no);
        QTest::newRow("Yes closes it") << int(boxanswer::yes);
    }

    void choose_log_file()
    {
        QFETCH(int, answer);
        // A data file first: opening the log for a command opens both.
        write_file(path("d.dat"), read_file(example_file("xor.dat")));
        script->choose_file_with({path("d.dat"), true});
        window->command(allin_id::data_open);

        script->choose_file_with({path("new.log"), true});
        window->command(allin_id::log_open);
        QCOMPARE(status(), QStringLiteral("Logfile specified"));
        QCOMPARE(script->filedialogs.back().kind, filedialogkind::openornew);
        QVERIFY(work().files().logspecified() && !work().files().appendlog());
        QCOMPARE(edittext(*window, allin_id::log_file), QString::fromStdString(path("new.log")));
        QCOMPARE(work().files().logfilename(), path("new.log"));

        QVERIFY(work().files().open().ok());
        QVERIFY(work().files().logopen());
        script->answer(static_cast<boxanswer>(answer));
        const bool yes = answer == int(boxanswer::yes);
        if (yes) script->choose_file_with({path("other.log"), true});
        window->control<QCheckBox>(allin_id::append)->setChecked(true);
        QSignalSpy shown(window.get(), &neuralnetwindow::status_shown);
        window->command(menu_id::log_file);
        const auto& m = script->messages.back();
        QCOMPARE(m.caption, QStringLiteral("Logfile is open !"));
        QCOMPARE(m.text, QStringLiteral("Do you want to close it ?"));
        QCOMPARE(m.icon, boxicon::stop);
        QCOMPARE(m.buttons, boxbuttons::yesno);
        QCOMPARE(work().files().logopen(), !yes);
        QCOMPARE(work().files().appendlog(), yes);
        QCOMPARE(work().files().logfilename(), path(yes ? "other.log" : "new.log"));
        QCOMPARE(work().files().lastlogname(), yes ? path("new.log") : std::string());
        // Yes closes the open log as its Close button does, then a new one
        // is chosen; No changes nothing.
        QStringList texts;
        for (const QList<QVariant>& args : shown)
            texts << args.at(0).toString();
        const QStringList expected =
            yes ? QStringList{"Logfile closed", "Logfile specified"} : QStringList{};
        QCOMPARE(texts, expected);
        QCOMPARE(status(), QStringLiteral("Logfile specified"));

        // Cancel leaves logspecified as it was (a log closed at the question
        // is no longer specified), under the pattern's name.
        if (!yes) script->answer(boxanswer::yes);
        script->choose_file_with({"", false});
        window->command(menu_id::log_file);
        QCOMPARE(work().files().logspecified(), yes);
        QCOMPARE(work().files().logfilename(), std::string("*.log"));
        // The log closed at the question is the one Edit shows.
        if (!yes) QCOMPARE(work().files().log_to_show(), path("new.log"));
    }

    void aboutbox()
    {
        QStringList seen;
        bool icon = false;
        script->run_dialog_with([&seen, &icon](QDialog& d) {
            auto& rd = static_cast<recorddialog&>(d);
            seen << d.windowTitle();
            for (QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty()) seen << l->text();
            icon = !rd.control<QLabel>(about_id::icon)->pixmap().isNull();
            rd.control<QAbstractButton>(dialog_id::ok)->click();
            return d.result();
        });
        window->command(menu_id::about);
        QVERIFY(icon);
        QCOMPARE(seen.size(), 6);
        QCOMPARE(seen[0], QStringLiteral("About Tarvik"));
    }

    void helpshowsthefile_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("in the current folder") << true;
        QTest::newRow("missing") << false;
    }

    void helpshowsthefile()
    {
        QFETCH(bool, present);
        QVERIFY(QDir::setCurrent(dir->path()));
        if (present) write_file(path("gnathlp3.hlp"), read_file(help_file_source()));
        window->command(menu_id::help);
        auto* help = window->findChild<helpwindow*>();
        QVERIFY(help && help->isVisible());
        const QString text = help->browser()->toPlainText();
        if (present) {
            QVERIFY(text.contains("A first training run, step by step"));
            QVERIFY(text.contains("The pattern file"));
        } else {
            QVERIFY(text.contains("The help file gnathlp3.hlp was found neither"));
        }
        window->command(menu_id::help); // the same window again
        QCOMPARE(window->findChildren<helpwindow*>().size(), 1);
    }

    // The editor gets the whole name as one argument: no shell, no cutting.
    void editbuttons()
    {
        const std::string data = path("a name; with $(spaces) and 'quotes' over fifty.dat");
        window->command(allin_id::data_edit); // nothing chosen: nothing
        window->command(allin_id::log_edit);
        QVERIFY(editorcalls.empty());

        script->choose_file_with({data, true});
        window->command(menu_id::data_file);
        window->command(allin_id::data_edit);
        QCOMPARE(editorcalls.size(), std::size_t{1});
        QCOMPARE(editorcalls[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(editorcalls[0].arguments, QStringList{QString::fromStdString(data)});

        script->choose_file_with({path("x.log"), true});
        window->command(menu_id::log_file);
        window->command(allin_id::log_close); // Close keeps the name for Edit
        window->command(allin_id::log_edit);
        QCOMPARE(editorcalls.size(), std::size_t{2});
        QCOMPARE(editorcalls.back().arguments, QStringList{QString::fromStdString(path("x.log"))});

        // The log is not shown during a run, not even once Stop is pressed
        // (the run still writes it until its epoch ends); the data file is.
        new_net(2, 2, 1);
        train_while([&] {
            window->command(allin_id::log_edit);
            QCOMPARE(editorcalls.size(), std::size_t{2});
            window->command(allin_id::data_edit);
            QCOMPARE(editorcalls.size(), std::size_t{3});
            QCOMPARE(editorcalls.back().arguments,
                     QStringList{QString::fromStdString(work().files().datafilename())});
            window->command(allin_id::stop);
            QCOMPARE(work().state(), runstate::stopping);
            window->command(allin_id::log_edit);
            QCOMPARE(editorcalls.size(), std::size_t{3});
        });
        window->command(allin_id::log_edit); // after the run it is
        QCOMPARE(editorcalls.size(), std::size_t{4});
        QCOMPARE(editorcalls.back().arguments,
                 QStringList{QString::fromStdString(work().files().logfilename())});
    }

    // When no program of the desktop shows a file, the window shows it
    // itself and says why: a log read-only, a data file with Save, which
    // writes the edited text over the file.
    void editshowsthefileitselfwhennoprogramcan()
    {
        editorstarts = false;
        const std::string data = path("d.dat");
        write_file(data, "title\r\n4 0.5 0.8 1 0.1 100\r\n0 0 0\r\n");
        write_file(path("l.log"), "a log\r\n");
        choose_files(data, path("l.log"));
        window->command(allin_id::log_close);
        const std::size_t boxes = script->messages.size();

        window->command(allin_id::log_edit);
        window->command(allin_id::data_edit);
        QCOMPARE(script->messages.size(), boxes); // told in the window, not in a box
        const QList<filetextwindow*> shown = window->findChildren<filetextwindow*>();
        QCOMPARE(shown.size(), 2);
        filetextwindow* log = shown[0];
        filetextwindow* datawindow = shown[1];
        QVERIFY(log->isVisible() && datawindow->isVisible());
        QCOMPARE(
            log->reason()->text(),
            QStringLiteral("Could not find Notepad (xdg-open ended with code 4), so the file is "
                           "shown here."));
        QCOMPARE(log->text()->toPlainText(), QStringLiteral("a log\n"));
        QVERIFY(log->text()->isReadOnly());
        QVERIFY(log->findChildren<QPushButton*>().size() == 1); // Close only

        QVERIFY(!datawindow->text()->isReadOnly());
        datawindow->text()->setPlainText(QStringLiteral("title\n4 0.5 0.8 1 0.1 100\n1 1 0\n"));
        QVERIFY(datawindow->save());
        QCOMPARE(read_file(data), std::string("title\n4 0.5 0.8 1 0.1 100\n1 1 0\n"));
        QTest::keyClick(datawindow->text(), Qt::Key_Escape);
        QVERIFY(!datawindow->isVisible());
    }
};

QTEST_MAIN(filesandhelptest)
#include "filesandhelp_test.moc"
