// The data and log files of Train and Run as a user meets them: a file
// dropped on the window, files that cannot be opened or trained on, longer
// lines asked about, what Run logs, an appended log and a log that fails.

#include "gnat3/window/trainingsteps.hpp"

class runfilestest : public trainingwindowtest {
    Q_OBJECT

private slots:
    // A pattern file dropped on the window is the data file, as if chosen
    // with the data Open command: Train then learns from it. Folders, and
    // any drop during a run, are refused.
    void droppedfileisthedatafile()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, 2, 1);
        script->choose_file_with({path("xor.log"), true});
        window->command(menu_id::log_file);
        QVERIFY(!dropfile(dir->path()));
        QVERIFY(!work().files().dataspecified());

        QVERIFY(dropfile(QString::fromStdString(path("xor.dat"))));
        QCOMPARE(status(), QStringLiteral("Datafile specified"));
        QCOMPARE(edittext(*window, allin_id::data_file), QString::fromStdString(path("xor.dat")));
        QVERIFY(work().files().dataspecified());
        QCOMPARE(work().files().datafilename(), path("xor.dat"));

        write_file(path("other.dat"), read_file(example_file("xor.dat")));
        work().trainparams().maxerror = 0.0;
        work().trainparams().maxiterations = 100000;
        bool refused = false;
        QTimer::singleShot(0, window.get(), [&] {
            refused = !dropfile(QString::fromStdString(path("other.dat")));
            clickstop();
        });
        window->command(menu_id::train);
        QVERIFY(refused);
        QCOMPARE(work().files().datafilename(), path("xor.dat"));

        work().trainparams().maxerror = 0.1;
        work().trainparams().maxiterations = 20000;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
    }

    // A data or check file must be a regular file: a folder or a FIFO is
    // refused at the choice, said for what it is, so that no command and no
    // pane opens it later (a FIFO would hold the window).
    void nonfilesarerefusedatthechoice_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("data, a folder") << int(menu_id::data_file) << "sub"
                                        << "%1sub is a folder: the data file must be a regular file.";
        QTest::newRow("data, a FIFO") << int(menu_id::data_file) << "fifo.dat"
                                      << "%1fifo.dat is a FIFO: the data file must be a regular file.";
        QTest::newRow("check, a FIFO")
            << int(ownitem_id::check_file) << "fifo.dat"
            << "%1fifo.dat is a FIFO: the check file must be a regular file.";
    }

    void nonfilesarerefusedatthechoice()
    {
        QFETCH(int, command);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        QCOMPARE(::mkfifo(path("fifo.dat").c_str(), 0600), 0);
        seedednewnet(2, 2, 1);
        script->choose_file_with({path(name), true});
        script->answer(boxanswer::ok);
        window->command(command);
        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text, message.arg(dir->path() + "/"));
        QVERIFY(!work().files().dataspecified());
        QVERIFY(!work().checkfile().chosen());
        QCOMPARE(edittext(*window, allin_id::data_file), QString());
    }

    // Files that cannot be opened are told, and nothing starts.
    void unopenablefilesrefuse_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("message");
        QTest::newRow("Train, data missing") << menu_id::train << "missing.dat"
                                             << "x.log"
                                             << "Could not open the data file %1missing.dat";
        QTest::newRow("Train, log impossible") << menu_id::train << "xor.dat"
                                               << "xor.dat/x.log"
                                               << "Could not open the log file %1xor.dat/x.log";
        QTest::newRow("Train, log is the data") << menu_id::train << "xor.dat"
                                                << "xor.dat"
                                                << "The log file cannot be the data file %1xor.dat";
        QTest::newRow("Train, log a link to the data")
            << menu_id::train << "xor.dat"
            << "link.log"
            << "The log file cannot be the data file %1link.log";
        QTest::newRow("Run, data missing") << menu_id::run << "missing.dat"
                                           << "x.log"
                                           << "Could not open the data file %1missing.dat";
        QTest::newRow("Run, log impossible") << menu_id::run << "xor.dat"
                                             << "xor.dat/x.log"
                                             << "Could not open the log file %1xor.dat/x.log";
        // Nobody reads the FIFO: opening it to write would wait for ever.
        QTest::newRow("Train, log a FIFO") << menu_id::train << "xor.dat"
                                           << "fifo.log"
                                           << "Could not open the log file %1fifo.log";
        QTest::newRow("Run, log a FIFO") << menu_id::run << "xor.dat"
                                         << "fifo.log"
                                         << "Could not open the log file %1fifo.log";
    }

    void unopenablefilesrefuse()
    {
        QFETCH(int, command);
        QFETCH(QString, data);
        QFETCH(QString, log);
        QFETCH(QString, message);
        const std::string xor_bytes = read_file(example_file("xor.dat"));
        write_file(path("xor.dat"), xor_bytes);
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        QVERIFY(QFile::link(QString::fromStdString(path("xor.dat")),
                            QString::fromStdString(path("link.log"))));
        QCOMPARE(::mkfifo(path("fifo.log").c_str(), 0600), 0);
        seedednewnet(2, 2, 1);
        choosefileslogged(path(data), path(log));
        script->answer(boxanswer::ok);
        window->command(command);

        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text, message.arg(dir->path() + "/"));
        QVERIFY(!script->messages[0].owned);
        QCOMPARE(status(), QStringLiteral("Logfile specified"));
        QVERIFY(work().idle());
        // A data file opened just before a failing log is closed again.
        QVERIFY(!work().files().dataopen() && !work().files().logopen());
        QVERIFY(!heldopen(path("xor.dat")));
        QCOMPARE(read_file(path("xor.dat")), xor_bytes);
        QVERIFY(!work().changed());
    }

    // Run logs the inputs and the answers of every pattern, without labels.
    void runlogslayout()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, 2, 1);
        // All weights 0 but the output's bias: the answer is 0.25 throughout.
        backpropnet& net = *work().three_layer();
        for (std::int16_t i = 1; i <= net.count(); ++i)
            for (std::int16_t j = 1; j <= net.count(); ++j)
                net.weights->put(i, j, 0.0);
        net.weights->put(net.count(), net.firstoutput(), 0.25);
        choosefileslogged(path("xor.dat"), path("run.log"));
        window->command(menu_id::run);
        QCOMPARE(status(), QStringLiteral("Run Complete"));
        QCOMPARE(edittext(*window, allin_id::epoch_count), QStringLiteral("4"));
        QVERIFY(!work().changed());
        const std::string runsection = "\r\n  ------ Run Start ------\r\n\r\n"
                                       "DATA MATRIX\r\n"
                                       "  0.0000  0.0000\r\n"
                                       "  0.0000  1.0000\r\n"
                                       "  1.0000  0.0000\r\n"
                                       "  1.0000  1.0000\r\n"
                                       "\r\n"
                                       "\r\nNetwork response\r\n\r\n"
                                       "    0.00    0.00   0.250\r\n"
                                       "    0.00    1.00   0.250\r\n"
                                       "    1.00    0.00   0.250\r\n"
                                       "    1.00    1.00   0.250\r\n"
                                       "\r\nRun Complete\r\n\r\n";
        // The whole run is in the file before the log is closed.
        QCOMPARE(read_file(path("run.log")), runsection);
        // A second run continues the open log and reads the data afresh.
        window->command(menu_id::run);
        QCOMPARE(closedlog(), runsection + runsection);
    }

    // With Append ticked when the log is chosen, an old log is continued.
    void appendkeepsanoldlog()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        write_file(path("old.log"), "before\r\n");
        seedednewnet(2, 2, 1);
        window->control<QCheckBox>(allin_id::append)->setChecked(true);
        choosefileslogged(path("xor.dat"), path("old.log"));
        QVERIFY(work().files().appendlog());
        window->command(menu_id::run);
        const std::string log = closedlog();
        QVERIFY(log.starts_with("before\r\n\r\n  ------ Run Start ------"));
    }

    // Data files that cannot be trained on: told in a box naming the line,
    // the status says "Error", nothing runs and the log is left untouched.
    void refuseddatafile_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message"); // the box's text, or its start
        QTest::newRow("not a number")
            << QByteArray("t\r\np\r\n0 0 0\r\n0 x 1\r\n")
            << "Error reading datafile ! Line 4 holds \"x\", which is not a number.";
        QByteArray many("t\np\n");
        for (int k = 0; k < 16381; ++k)
            many += "0 1 1\n";
        QTest::newRow("16381 patterns")
            << many << "Error reading datafile ! It holds more than 16380 patterns.";
        const QString none = "Error reading datafile ! It holds no patterns.";
        QTest::newRow("empty file") << QByteArray() << none;
        QTest::newRow("header lines only") << QByteArray("t\r\np\r\n") << none;
        QTest::newRow("a line too short")
            << QByteArray("t\r\np\r\n0 0 0\r\n0 1\r\n1 0 1\r\n")
            << "Error reading datafile ! Line 4 holds 2 numbers; the network needs 3 (2 inputs "
               "and 1 output).";
        // Bytes of no file format at all: refused whichever check meets them first.
        std::mt19937 bytes(5);
        QByteArray noise;
        for (int k = 0; k < 1 << 20; ++k)
            noise += static_cast<char>(bytes() & 0xff);
        QTest::newRow("a megabyte of noise") << noise << "Error reading datafile !";
    }

    void refuseddatafile()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        write_file(path("bad.dat"), data.toStdString());
        write_file(path("bad.log"), "kept\r\n");
        seedednewnet(2, 2, 1);
        choosefileslogged(path("bad.dat"), path("bad.log"));
        script->answer(boxanswer::ok);
        window->command(menu_id::train);
        QVERIFY(script->messages.back().text.startsWith(message));
        QCOMPARE(status(), QStringLiteral("Error"));
        QVERIFY(work().idle());
        QVERIFY(!work().changed());
        QVERIFY(work().curve().drawn().empty());
        const std::string log = closedlog();
        QCOMPARE(log, std::string("kept\r\n"));
        QVERIFY(!work().files().dataopen());
    }

    // Run needs the inputs only; a line with fewer is refused the same way.
    void runrefusesashortline()
    {
        write_file(path("short.dat"), "t\r\np\r\n0 0\r\n1\r\n");
        seedednewnet(2, 2, 1);
        choosefileslogged(path("short.dat"), path("run.log"));
        script->answer(boxanswer::ok);
        window->command(menu_id::run);
        QCOMPARE(script->messages.back().text,
                 QStringLiteral("Error reading datafile ! Line 4 holds 1 number; the network "
                                "needs 2 (2 inputs)."));
        QCOMPARE(status(), QStringLiteral("Error"));
        QVERIFY(!QFile::exists(QString::fromStdString(path("run.log"))));
    }

    // Lines longer than the network takes (iris on a 2-2-1): the user is
    // asked; Yes uses the first numbers as before, No runs nothing.
    void longerlinesask_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Train, Yes") << menu_id::train << true;
        QTest::newRow("Train, No") << menu_id::train << false;
        QTest::newRow("Run, Yes") << menu_id::run << true;
        QTest::newRow("Run, No") << menu_id::run << false;
    }

    void longerlinesask()
    {
        QFETCH(int, command);
        QFETCH(bool, yes);
        write_file(path("wide.dat"), "t\r\np\r\n0 0 0\r\n0 1 1 7 7\r\n1 0 1\r\n1 1 0\r\n");
        seedednewnet(2, 2, 1);
        work().trainparams().maxiterations = 5;
        choosefileslogged(path("wide.dat"), path("wide.log"));
        const std::size_t asked = script->messages.size();
        script->answer(yes ? boxanswer::yes : boxanswer::no);
        window->command(command);
        QCOMPARE(script->messages.size(), asked + 1);
        const auto& q = script->messages.back();
        QCOMPARE(q.caption, QStringLiteral("More numbers than the network takes"));
        QCOMPARE(q.text, "Line 4 of " + QString::fromStdString(path("wide.dat")) +
                             " holds 5 numbers; the network takes 3 (2 inputs and 1 output). Use "
                             "the first 3 numbers of every line?");
        QCOMPARE(q.buttons, boxbuttons::yesno);
        const QString done = command == menu_id::train ? "Trained !" : "Run Complete";
        QCOMPARE(status() == done, yes);
        QCOMPARE(QFile::exists(QString::fromStdString(path("wide.log"))), yes);
        if (!yes) QVERIFY(!work().files().dataopen());
    }

    // A log that cannot be written ends the run with a box; the network and
    // the program stay.
    void logwritefailureendstherun_data()
    {
        QTest::addColumn<int>("maxiterations");
        QTest::newRow("fails while epochs run") << 20000;
        QTest::newRow("fails at the last write") << 3;
    }

    void logwritefailureendstherun()
    {
        QFETCH(int, maxiterations);
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, 2, 1);
        choosefileslogged(path("xor.dat"), "/dev/full");
        work().trainparams().maxerror = 0.0;
        work().trainparams().maxiterations = maxiterations;
        script->answer(boxanswer::ok);
        window->command(menu_id::train);

        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text,
                 QStringLiteral("Could not write the log file /dev/full"));
        QCOMPARE(status(), QStringLiteral("Error"));
        QVERIFY(work().network());
        QVERIFY(work().changed());
        QVERIFY(work().idle());
        QVERIFY(!work().files().logopen() && work().files().logspecified());
        QCOMPARE(io_pending(), 0);
        // The window goes on: a later run with a good log works.
        script->choose_file_with({path("good.log"), true});
        window->command(menu_id::log_file);
        work().trainparams().maxiterations = 0;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
    }

    // Reset writes its title to an open log.
    void resetlogsitstitle()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, 2, 1);
        choosefileslogged(path("xor.dat"), path("r.log"));
        window->command(menu_id::run);
        window->command(allin_id::reset);
        QCOMPARE(status(), QStringLiteral("Weights Reset to near zero"));
        QVERIFY(closedlog().ends_with("\r\nRun Complete\r\n\r\n\r\n----- Reset ------\r\n\r\n"));
    }
};

QTEST_MAIN(runfilestest)
#include "runfiles_test.moc"
