// What Train and Run tell a user whose setup is not complete: a box naming
// what is missing and, when the log alone is, a log beside the data file
// that one click takes (or the usual choice of another), after which the
// command goes on.

#include "gnat3/window/trainingsteps.hpp"

class setupboxtest : public trainingwindowtest {
    Q_OBJECT

    // xor.dat chosen as the data file of a 2-2-1 network, no log.
    void xorwithoutlog()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, 2, 1);
        script->choose_file_with({path("xor.dat"), true});
        window->command(menu_id::data_file);
        work().trainparams().maxerror = 0.1;
        work().trainparams().maxiterations = 20000;
    }

    static int commandof(const QString& name)
    {
        return name == "Train" ? menu_id::train : menu_id::run;
    }

private slots:
    void boxnameswhatismissing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("hasdata");
        QTest::addColumn<bool>("haslog");
        QTest::addColumn<QString>("missing"); // the box's list
        const QString net = "- the network (File, New or File, Open)";
        const QString data = "- the data file (Open beside \"Data File:\")";
        const QString log = "- the log file (Open beside \"Log File:\")";
        QTest::newRow("Train, nothing")
            << "Train" << false << false << false << net + "\n" + data + "\n" + log;
        QTest::newRow("Train, no network") << "Train" << false << true << true << net;
        QTest::newRow("Run, no data file") << "Run" << true << false << true << data;
        QTest::newRow("Run, no data file, no log")
            << "Run" << true << false << false << data + "\n" + log;
        QTest::newRow("Train, no network, no log")
            << "Train" << false << true << false << net + "\n" + log;
    }

    // The status keeps its text; the box names each piece and where it is
    // set, and nothing starts.
    void boxnameswhatismissing()
    {
        QFETCH(QString, command);
        QFETCH(bool, hasnet);
        QFETCH(bool, hasdata);
        QFETCH(bool, haslog);
        QFETCH(QString, missing);
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        if (hasnet) seedednewnet(2, 2, 1);
        if (hasdata) work().files().use_data_file(path("xor.dat"));
        if (haslog) work().files().use_log_file(path("x.log"), false);
        script->answer(boxanswer::ok);
        window->command(commandof(command));

        QCOMPARE(script->beeps, 1);
        QCOMPARE(status(), QStringLiteral("Setup not complete !"));
        QCOMPARE(script->messages.size(), std::size_t{1});
        const auto& m = script->messages[0];
        QCOMPARE(m.caption, command + " cannot start");
        QCOMPARE(m.text, command + " needs a network, a data file and a log file. Missing:\n" +
                             missing);
        QCOMPARE(m.icon, boxicon::exclamation);
        QCOMPARE(m.buttons, boxbuttons::ok);
        QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        QVERIFY(work().idle() && !work().files().logopen());
        QVERIFY(!QFile::exists(QString::fromStdString(path("x.log"))));
    }

    void logoffered_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("pressed");    // 0 the log offered, 1 another, 2 Cancel
        QTest::addColumn<QString>("chosen"); // in the file dialog; empty: cancelled
        QTest::addColumn<QString>("log");    // the log the command wrote; empty: none
        QTest::addColumn<QString>("status");
        QTest::newRow("Train, the log offered")
            << "Train" << 0 << "" << "xor-train.log" << "Trained !";
        QTest::newRow("Run, the log offered") << "Run" << 0 << "" << "xor-run.log"
                                              << "Run Complete";
        QTest::newRow("Train, another") << "Train" << 1 << "mine.log" << "mine.log"
                                        << "Trained !";
        QTest::newRow("Run, another, cancelled")
            << "Run" << 1 << "" << "" << "Setup not complete !";
        QTest::newRow("Train, Cancel") << "Train" << 2 << "" << "" << "Setup not complete !";
    }

    // One click on the log offered, or the usual choice of another, and the
    // command goes on with that log; Cancel leaves everything as it was.
    void logoffered()
    {
        QFETCH(QString, command);
        QFETCH(int, pressed);
        QFETCH(QString, chosen);
        QFETCH(QString, log);
        QFETCH(QString, status);
        xorwithoutlog();
        script->press(pressed);
        if (pressed == 1)
            script->choose_file_with({chosen.isEmpty() ? "" : path(chosen), !chosen.isEmpty()});
        const std::size_t dialogs = script->filedialogs.size();
        window->command(commandof(command));

        const QString offered = command == "Train" ? "xor-train.log" : "xor-run.log";
        QCOMPARE(script->beeps, 1);
        QCOMPARE(script->messages.size(), std::size_t{1});
        const auto& m = script->messages[0];
        QCOMPARE(m.caption, command + " needs a log file");
        QCOMPARE(m.text, command + " writes the patterns, its progress and the answers to a log "
                                   "file, and none is chosen.\n\nUse " +
                             QString::fromStdString(path(offered)) + " beside the data file?");
        QCOMPARE(m.named, (QStringList{"Use " + offered, "Choose another...", "Cancel"}));
        QCOMPARE(m.icon, boxicon::question);
        QCOMPARE(m.owner.data(), static_cast<QWidget*>(window.get()));
        QCOMPARE(script->filedialogs.size(), dialogs + (pressed == 1 ? 1 : 0));
        if (pressed == 1) {
            QCOMPARE(script->filedialogs.back().title, QStringLiteral("Choose the log file"));
            QCOMPARE(script->filedialogs.back().kind, filedialogkind::openornew);
        }
        QCOMPARE(this->status(), status);
        QVERIFY(work().idle());
        QCOMPARE(work().files().logspecified(), !log.isEmpty());
        QCOMPARE(edittext(*window, allin_id::log_file),
                 log.isEmpty() ? QString() : QString::fromStdString(path(log)));
        if (pressed != 0) QVERIFY(!QFile::exists(QString::fromStdString(path(offered))));
        if (log.isEmpty()) return;
        const std::string written = closedlog();
        QVERIFY(written.starts_with(command == "Train" ? "IO MATRIX" : "\r\n  ------ Run Start"));
        // The log's folder is where the next choice of a log starts.
        script->choose_file_with({"", false});
        window->command(menu_id::log_file);
        QCOMPARE(script->filedialogs.back().start, dir->path().toStdString() + "/*.log");
    }

    void existinglogsaysreplacedorappended_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<QString>("said");
        QTest::newRow("replaced") << false
                                  << "\nIt exists already: Train will replace it (with Append "
                                     "ticked it would add to its end).";
        QTest::newRow("appended") << true
                                  << "\nIt exists already: Train adds to its end (Append is "
                                     "ticked).";
    }

    // A log of that name from an earlier day: the box says what Train will
    // do to it, and Train does that.
    void existinglogsaysreplacedorappended()
    {
        QFETCH(bool, append);
        QFETCH(QString, said);
        xorwithoutlog();
        write_file(path("xor-train.log"), "earlier\r\n");
        window->control<QCheckBox>(allin_id::append)->setChecked(append);
        script->press(0);
        window->command(menu_id::train);

        QCOMPARE(script->messages.size(), std::size_t{1});
        QVERIFY2(script->messages[0].text.endsWith(said), qPrintable(script->messages[0].text));
        QCOMPARE(status(), QStringLiteral("Trained !"));
        const std::string written = closedlog();
        QCOMPARE(written.starts_with("earlier\r\n"), append);
        QVERIFY(written.find("IO MATRIX") != std::string::npos);
    }

    // Where no log may be offered beside the data file, the box says why and
    // offers the usual choice alone.
    void nologofferedwhereitcannotbe()
    {
        xorwithoutlog();
        const std::string fifo = path("xor-train.log");
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        script->press(0);
        script->choose_file_with({path("mine.log"), true});
        window->command(menu_id::train);

        QCOMPARE(script->messages.size(), std::size_t{1});
        const auto& m = script->messages[0];
        QVERIFY2(m.text.endsWith("\n\nNone is proposed beside the data file: " +
                                 QString::fromStdString(fifo) + " is a FIFO."),
                 qPrintable(m.text));
        QCOMPARE(m.named, (QStringList{"Choose a log file...", "Cancel"}));
        QCOMPARE(script->filedialogs.back().title, QStringLiteral("Choose the log file"));
        QCOMPARE(status(), QStringLiteral("Trained !"));
        QCOMPARE(work().files().logfilename(), path("mine.log"));
    }
};

QTEST_MAIN(setupboxtest)
#include "setupbox_test.moc"
