// Train, Run and Stop, driven as a user drives them: New through its
// dialogs, the files through the file dialogs, the commands by number or by
// clicks delivered while the training loop lets the window work.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>
#include <random>
#include <sys/stat.h>

#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/helpwindow.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/weightview.hpp"
#include "support/xorlog.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/numformat.hpp"

namespace {

constexpr std::uint64_t seed = 7;

const double xorpatterns[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

// Counts the paints a widget gets while it lives.
class paintcounter : public QObject {
public:
    explicit paintcounter(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    ~paintcounter() override { widget_->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }

private:
    QWidget* widget_;
};

// What a training run on xor.dat must give, worked out with the toolkit
// alone: the network New makes from the same seed, trained pattern by
// pattern in file order until the rule ends it.
struct reference {
    std::string events;  // the "Event # " lines
    std::string weights; // the final weights as the log writes them
    std::int32_t epochs = 0;
    double errsum = 0.0;
};

reference trainxor(double maxerror, std::int32_t maxiterations, std::int16_t nhidden = 2)
{
    seed_random(seed);
    backpropnet net(2, nhidden, 1, 0.5, 0.5);
    net.shake(0.1);
    net.setfieldsignal(net.hiddenfield, sigmoid_signal);
    net.setfieldsignal(net.outfield, linear_signal);
    net.learnrate = 0.5;
    net.momentum = 0.8;
    reference r;
    dynavec input(2), error(1);
    do {
        r.errsum = 0.0;
        for (const auto& p : xorpatterns) {
            input.put(1, p[0]);
            input.put(2, p[1]);
            net.run(input);
            const double e = p[2] - net.outfield->at(0)->output;
            r.errsum += std::fabs(e);
            error.put(1, e);
            net.learn(error);
        }
        ++r.epochs;
        if (r.epochs % 5 == 0)
            r.events +=
                "Event # " + format_int(r.epochs, 0) + format_real(r.errsum, 12, 6) + "\r\n";
    } while (!(r.errsum < maxerror || r.epochs > maxiterations));
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i) {
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            r.weights += format_real(net.weights->get(i, j), 8, 4);
        r.weights += "\r\n";
    }
    r.weights += "\r\n";
    return r;
}

QString edittext(const neuralnetwindow& w, int id) { return w.control<QLineEdit>(id)->text(); }

// Text between two markers of a log (or to its end when `to` is empty).
std::string between(const std::string& log, const std::string& from, const std::string& to)
{
    const auto a = log.find(from);
    if (a == std::string::npos) return "<no " + from + ">";
    const auto b = to.empty() ? log.size() : log.find(to, a + from.size());
    if (b == std::string::npos) return "<no " + to + ">";
    return log.substr(a + from.size(), b - a - from.size());
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Whether this process holds a handle on the file at path.
bool heldopen(const std::string& path)
{
    const QString file = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    const QDir handles(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : handles.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(handles.filePath(fd)) == file) return true;
    return false;
}

} // namespace

class trainingtest : public windowtest {
    Q_OBJECT

    // New from the seed the reference training starts from.
    void seedednewnet(int in, int hidden, int out)
    {
        seed_random(seed);
        new_net(in, hidden, out);
    }

    void save_as_file(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::save_as);
    }

    void choosefileslogged(const std::string& data, const std::string& log)
    {
        choose_files(data, log);
        QCOMPARE(status(), QStringLiteral("Logfile specified"));
    }

    // New 2-nhidden-1, xor.dat and a log, parameters as given.
    void xorsetup(double maxerror = 0.1, std::int32_t maxiterations = 20000, int nhidden = 2)
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seedednewnet(2, nhidden, 1);
        choosefileslogged(path("xor.dat"), path("xor.log"));
        work().trainparams().maxerror = maxerror;
        work().trainparams().maxiterations = maxiterations;
    }

    // Closes the log and reads what it holds.
    std::string closedlog()
    {
        window->closelogfile();
        return read_file(work().files().log_to_show());
    }

    // Drops the file on the window; true when the window took it.
    bool dropfile(const QString& name)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(name)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

    void clickstop()
    {
        QTest::mouseClick(window->control<QAbstractButton>(allin_id::stop), Qt::LeftButton);
    }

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
        window->command(command);
        QCOMPARE(script->beeps, 1);
        QCOMPARE(status(), QStringLiteral("Setup not complete !"));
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
        if (k == (Qt::CTRL | Qt::Key_O)) script->choose_file_with({"", false});
        if (k == (Qt::CTRL | Qt::Key_S)) {
            seedednewnet(2, 2, 1);
            script->choose_file_with({path("keyed.ann"), true});
        }
        QTest::keySequence(window.get(), key);
        QCOMPARE(triggered.count(), 1);
        if (k == (Qt::CTRL | Qt::Key_N)) {
            QVERIFY(work().network());
            QCOMPARE(work().network()->ninput, 3);
            QCOMPARE(work().network()->noutput, 2);
        }
        if (k == (Qt::CTRL | Qt::Key_O)) {
            QCOMPARE(script->filedialogs.size(), std::size_t{1});
            QCOMPARE(script->filedialogs.back().first, filedialogkind::open);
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
        const backpropnet* before = work().network();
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
        QTest::newRow("Train, data a folder") << menu_id::train << "sub"
                                              << "x.log"
                                              << "Could not open the data file %1sub";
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
        backpropnet& net = *work().network();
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
            work().network()->run(input);
            sum += std::fabs(p[2] - work().network()->outfield->at(0)->output);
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

QTEST_MAIN(trainingtest)
#include "training_test.moc"
