// Train, Run and Stop, driven as a user drives them: New through its
// dialogs, the files through the file dialogs, the commands by number or by
// clicks delivered while the training loop lets the window work.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <memory>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/startup.hpp"
#include "core/transfer.hpp"
#include "helpwindow.hpp"
#include "neuralnetwindow.hpp"
#include "runerrors.hpp"
#include "scriptedprompts.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/numformat.hpp"
#include "vectors/startup.hpp"
#include "windowfixture.hpp"

namespace {

// Drives the main window through Train, Run, Stop, Reset, keys and drops with scripted prompts,
// and checks statuses, edit fields and the exact log text. trainxor rebuilds with the toolkit
// alone what a Train on xor.dat should give from the same seed, so the window's progress fields
// and log can be compared with it. between and count slice and tally the log. Many checks run
// inside QTimer::singleShot callbacks, which fire while the training loop lets events through, so
// they see the window in the middle of a run.
constexpr std::uint64_t seed = 7;

// The head of every training log on xor.dat.
const std::string xorhead = "IO MATRIX\r\n"
                            "  0.0000  0.0000  0.0000\r\n"
                            "  0.0000  1.0000  1.0000\r\n"
                            "  1.0000  0.0000  1.0000\r\n"
                            "  1.0000  1.0000  0.0000\r\n"
                            "\r\n"
                            "DESIRED MATRIX\r\n"
                            "  0.0000\r\n"
                            "  1.0000\r\n"
                            "  1.0000\r\n"
                            "  0.0000\r\n"
                            "\r\n"
                            "INPUT MATRIX\r\n"
                            "  0.0000  0.0000\r\n"
                            "  0.0000  1.0000\r\n"
                            "  1.0000  0.0000\r\n"
                            "  1.0000  1.0000\r\n"
                            "\r\n";

// The rows of xor.dat in file order: two inputs, then the desired output, as xorhead shows them.
const double xorpatterns[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

// What a training run on xor.dat must give, worked out with the toolkit
// alone: the network New makes from the same seed, trained pattern by
// pattern in file order until the rule ends it.
struct reference {
    // One line every fifth epoch, built the same way the log writes them.
    std::string events;  // the "Event # " lines
    std::string weights; // the final weights as the log writes them
    std::int32_t epochs = 0;
    // The sum of the absolute errors over the last epoch only.
    double errsum = 0.0;
};

reference trainxor(double maxerror, std::int32_t maxiterations, std::int16_t nhidden = 2)
{
    // The same seed newnet uses, so the random start matches the window's network.
    seed_random(seed);
    backpropnet net(2, nhidden, 1, 0.5, 0.5);
    net.shake(0.1);
    net.setfieldsignal(net.hiddenfield, sigmoid_signal);
    // Sigmoid in the hidden field and linear at the output; the learning rate and momentum that
    // follow are what the window's fields are expected to show.
    net.setfieldsignal(net.outfield, linear_signal);
    net.learnrate = 0.5;
    net.momentum = 0.8;
    reference r;
    dynavec input(2), error(1);
    // A do-while, so at least one epoch runs even when maxiterations is 0.
    do {
        r.errsum = 0.0;
        for (const auto& p : xorpatterns) {
            input.put(1, p[0]);
            input.put(2, p[1]);
            net.run(input);
            // The error is desired minus actual, and learn runs after every pattern rather than
            // once per epoch.
            const double e = p[2] - net.outfield->at(0)->output;
            r.errsum += std::fabs(e);
            error.put(1, e);
            net.learn(error);
        }
        ++r.epochs;
        // Epochs 5, 10, 15 and so on are logged; 13 epochs give two lines.
        if (r.epochs % 5 == 0)
            r.events +=
                "Event # " + format_int(r.epochs, 0) + format_real(r.errsum, 12, 6) + "\r\n";
    } while (!(r.errsum < maxerror || r.epochs > maxiterations));
    // Weights are indexed from 1. Each row goes on one line at width 8 with 4 decimals, and a
    // blank line closes the block.
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i) {
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            r.weights += format_real(net.weights->get(i, j), 8, 4);
        r.weights += "\r\n";
    }
    r.weights += "\r\n";
    return r;
}

QString status(const neuralnetwindow& w) { return w.control<QLabel>(210)->text(); }
QString edittext(const neuralnetwindow& w, int id) { return w.control<QLineEdit>(id)->text(); }

// Text between two markers of a log (or to its end when `to` is empty).
std::string between(const std::string& log, const std::string& from, const std::string& to)
{
    const auto a = log.find(from);
    // A missing marker gives readable text instead of a bad substring, so the comparison shows
    // what was absent.
    if (a == std::string::npos) return "<no " + from + ">";
    // The end marker is searched only after the start marker, so a marker that also appears
    // earlier is not taken.
    const auto b = to.empty() ? log.size() : log.find(to, a + from.size());
    if (b == std::string::npos) return "<no " + to + ">";
    return log.substr(a + from.size(), b - a - from.size());
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    // Searching again from at+1 counts overlapping hits; "aa" occurs twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

class trainingtest : public QObject {
    Q_OBJECT

    scriptedprompts* script = nullptr; // owned by the window
    std::unique_ptr<neuralnetwindow> window;
    std::unique_ptr<QTemporaryDir> dir;

    std::string path(const char* name) const { return dir->filePath(name).toStdString(); }

    void newnet(int in, int hidden, int out)
    {
        // The seed is set before New, so trainxor can replay the same weights.
        seed_random(seed);
        scriptnewnet(*script, in, hidden, out);
        window->command(105);
        QVERIFY(window->net);
    }

    void choosefiles(const std::string& data, const std::string& log)
    {
        script->choosefilewith({data, true});
        window->command(140);
        script->choosefilewith({log, true});
        window->command(145);
        QCOMPARE(status(*window), QStringLiteral("Logfile specified"));
    }

    // New 2-nhidden-1, xor.dat and a log, parameters as given.
    void xorsetup(double maxerror = 0.1, std::int32_t maxiterations = 20000, int nhidden = 2)
    {
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        newnet(2, nhidden, 1);
        choosefiles(path("xor.dat"), path("xor.log"));
        window->trainparams.maxerror = maxerror;
        window->trainparams.maxiterations = maxiterations;
    }

    std::string closedlog()
    {
        window->closelogfile();
        // lastlogname still names the file after the log is closed.
        return readfile(window->lastlogname);
    }

    // Drops the file on the window; true when the window took it.
    bool dropfile(const QString& name)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(name)});
        // Enter and then drop, as a real drag delivers them; the window must accept both.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        return enter.isAccepted() && drop.isAccepted();
    }

    // A real mouse click, which the window handles inside the training loop's event passes.
    void clickstop() { QTest::mouseClick(window->control<QAbstractButton>(205), Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        // The three parts of the toolkit are started once for the whole run.
        init_vectors();
        init_core();
        init_backprop();
    }

    void init()
    {
        clear_toolkit_errors();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // showscriptedwindow also sets script to the prompts the window owns.
        window = showscriptedwindow(script);
        QVERIFY(window);
    }

    void cleanup()
    {
        // A leftover queued answer means an expected prompt never came.
        QCOMPARE(script->pending(), std::size_t{0});
        window.reset();
        dir.reset();
    }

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
        // Command 207 ends this run with "Trained !", the same status that command 150 gives
        // elsewhere.
        window->command(207);

        QCOMPARE(status(*window), QStringLiteral("Trained !"));
        QVERIFY(!window->training && !window->trainlockout());
        QVERIFY(window->netchanged);
        QVERIFY(window->dataopen && window->logopen);
        // Control 204 is shown again after the run.
        QVERIFY(!window->control(204)->isHidden()); // the lock-out is undone
        // The fields show 0.5 and 0.8, the learning rate and momentum the reference trains with.
        QCOMPARE(edittext(*window, 300), QStringLiteral(" 0.500"));
        QCOMPARE(edittext(*window, 404), QStringLiteral(" 0.800"));

        const reference ref = trainxor(0.1, 20000, static_cast<std::int16_t>(nhidden));
        // Ending below 20001 epochs means the error rule ended the run, not the limit.
        QVERIFY(ref.epochs < 20001); // it learns before the limit
        QCOMPARE(edittext(*window, 406), QString::number(ref.epochs));
        // The error sum is shown at width 10 with 4 decimals.
        QCOMPARE(edittext(*window, 408), QString::fromStdString(format_real(ref.errsum, 10, 4)));

        const std::string log = closedlog();
        QCOMPARE(log.substr(0, xorhead.size()), xorhead);
        // The progress lines sit between the fixed head and the response title, and must match the
        // reference exactly.
        QCOMPARE(between(log, xorhead, "\r\nNetwork response: \r\n\r\n"), ref.events);
        const std::string response = between(log, "\r\nNetwork response: \r\n\r\n", "\r\nFinal");
        // Four response lines, one for each xor pattern.
        QCOMPARE(count(response, "\r\n"), 4);
        QVERIFY(response.starts_with(" inputvec  :    0.00    0.00 response :"));
        // The final weights must equal the reference's, and the log ends right after them.
        QCOMPARE(between(log, "\r\nFinal Weights\r\n\r\n", "\r\n \r\n\r\n"), ref.weights);
        QVERIFY(log.ends_with(ref.weights + "\r\n \r\n\r\n"));
        QCOMPARE(count(log, "Unexpected"), 0);
    }

    // The test comes after the count is raised: one epoch more than the
    // maximum iterations.
    void countingrule_data()
    {
        QTest::addColumn<int>("maxiterations");
        // The test comes after the count is raised, so limit 0 runs one epoch and limit 12 runs
        // thirteen.
        QTest::newRow("0: one epoch") << 0;
        QTest::newRow("12: thirteen") << 12;
        QTest::newRow("20000: 20001") << 20000;
    }

    void countingrule()
    {
        QFETCH(int, maxiterations);
        xorsetup(0.0, maxiterations);
        window->command(150);
        QCOMPARE(status(*window), QStringLiteral("Trained !"));
        // The epoch field shows one more than the limit.
        QCOMPARE(edittext(*window, 406), QString::number(maxiterations + 1));
        const reference ref = trainxor(0.0, maxiterations);
        QCOMPARE(ref.epochs, maxiterations + 1);
        const std::string log = closedlog();
        QCOMPARE(between(log, xorhead, "\r\nNetwork response: "), ref.events);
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
        // An error sum below 0 is never reached, so only the click ends this run.
        xorsetup(0.0, maxiterations);
        QStringList shown;
        connect(window.get(), &neuralnetwindow::statusshown, this,
                [&shown](const QString& text) { shown << text; });
        bool trainingwhenclicked = false;
        // Delay 0 fires at the loop's first event pass; delay 40 fires after some epochs have run.
        QTimer::singleShot(delayms, window.get(), [&] {
            trainingwhenclicked = window->training;
            // The click is handled at once: training is already off and the stop is recorded when
            // it returns.
            clickstop();
            QVERIFY(!window->training && window->stoprequested);
        });
        window->command(150);

        QVERIFY(trainingwhenclicked);
        // Statuses are collected through the signal, because the label holds only the last one.
        QCOMPARE(shown, (QStringList{"Training", "Stopped", "Unexpected stop"}));
        QVERIFY(!window->trainlockout());
        const int epochs = edittext(*window, 406).toInt();
        // At least one epoch completes before the stop takes effect.
        QVERIFY2(epochs >= 1 && epochs <= maxiterations, qPrintable(QString::number(epochs)));
        const std::string log = closedlog();
        // The stop title sits between the progress lines and the answers.
        const std::string stoptitle = "\r\n ---- Unexpected Training stop ! -----\r\n\r\n";
        QVERIFY(log.find(stoptitle + "\r\nNetwork response: \r\n\r\n") != std::string::npos);
        // Integer division: 14 epochs give two progress lines before the stop title.
        QCOMPARE(count(between(log, xorhead, stoptitle), "Event # "), epochs / 5);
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
            // Clicking 207 while the run is going is refused with a beep. After Stop, Train by
            // number is refused too, because the first run has not yet returned.
            window->control<QAbstractButton>(207)->click();
            seen << status(*window);
            clickstop();
            window->command(150);
            seen << status(*window);
        });
        window->command(150);
        QCOMPARE(seen, (QStringList{"Setup not complete !", "Setup not complete !"}));
        // One beep for each refusal.
        QCOMPARE(script->beeps, 2);
        QCOMPARE(status(*window), QStringLiteral("Unexpected stop"));
        const std::string log = closedlog();
        // One head and one set of weights: only the first run wrote to the log.
        QCOMPARE(count(log, "IO MATRIX"), 1);
        QCOMPARE(count(log, "Final Weights"), 1);
    }

    // The first values shown are 0 and 9999.0000, before any epoch.
    void progressstartsat9999()
    {
        xorsetup(0.0, 100000);
        QStringList first;
        QTimer::singleShot(0, window.get(), [&] {
            // Read at the first event pass, before any epoch has finished.
            first << edittext(*window, 406) << edittext(*window, 408);
            clickstop();
        });
        window->command(150);
        // The error field holds 9999 with a leading space from its width.
        QCOMPARE(first, (QStringList{"0", " 9999.0000"}));
    }

    void setupnotcomplete_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("hasnet");
        QTest::addColumn<bool>("hasdata");
        QTest::addColumn<bool>("haslog");
        QTest::newRow("Train, no data file") << 150 << true << false << true;
        QTest::newRow("Train, no log file") << 150 << true << true << false;
        QTest::newRow("Train, no network") << 150 << false << true << true;
        QTest::newRow("Run, no data file") << 155 << true << false << true;
        QTest::newRow("Run, no log file") << 155 << true << true << false;
        QTest::newRow("Run, no network") << 155 << false << true << true;
    }

    void setupnotcomplete()
    {
        QFETCH(int, command);
        QFETCH(bool, hasnet);
        QFETCH(bool, hasdata);
        QFETCH(bool, haslog);
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        if (hasnet) newnet(2, 2, 1);
        // The members are set directly rather than through dialogs, so each part of the set-up can
        // be left out on its own.
        window->datafilename = path("xor.dat");
        window->dataspecified = hasdata;
        window->logfilename = path("x.log");
        window->logspecified = haslog;
        window->command(command);
        // One beep, and the status explains the refusal.
        QCOMPARE(script->beeps, 1);
        QCOMPARE(status(*window), QStringLiteral("Setup not complete !"));
        QVERIFY(!window->dataopen && !window->logopen && !window->training);
        // The refusal comes before the log file is created.
        QVERIFY(!QFile::exists(QString::fromStdString(path("x.log"))));
    }

    // The keys dispatch their commands, through the same prompts.
    void keysdispatchcommands_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Ctrl+N: New") << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("Ctrl+O: Open") << QKeySequence(Qt::CTRL | Qt::Key_O);
        QTest::newRow("Ctrl+S: Save") << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("Ctrl+T: Train") << QKeySequence(Qt::CTRL | Qt::Key_T);
        QTest::newRow("F1: Gnat Help") << QKeySequence(Qt::Key_F1);
    }

    void keysdispatchcommands()
    {
        QFETCH(QKeySequence, key);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QKeyCombination k = key[0];
        // Only the keys that raise prompts get scripted answers; Ctrl+T and F1 need none.
        if (k == (Qt::CTRL | Qt::Key_N)) scriptnewnet(*script, 3, 4, 2);
        // Cancel in Open's file dialog.
        if (k == (Qt::CTRL | Qt::Key_O)) script->choosefilewith({"", false});
        if (k == (Qt::CTRL | Qt::Key_S)) {
            newnet(2, 2, 1);
            script->choosefilewith({path("keyed.ann"), true});
        }
        QTest::keySequence(window.get(), key);
        if (k == (Qt::CTRL | Qt::Key_N)) {
            QVERIFY(window->net);
            QCOMPARE(window->net->ninput, 3);
            QCOMPARE(window->net->noutput, 2);
        }
        if (k == (Qt::CTRL | Qt::Key_O)) {
            QCOMPARE(script->filedialogs.size(), std::size_t{1});
            // Open showed one file dialog, and it was of the open kind.
            QCOMPARE(script->filedialogs.back().first, filedialogkind::open);
        }
        if (k == (Qt::CTRL | Qt::Key_S))
            QVERIFY(QFile::exists(QString::fromStdString(path("keyed.ann"))));
        if (k == (Qt::CTRL | Qt::Key_T)) {
            // Ctrl+T with no data or log is refused like Train by number.
            QCOMPARE(script->beeps, 1);
            QCOMPARE(status(*window), QStringLiteral("Setup not complete !"));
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
        const backpropnet* before = window->net.get();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        bool greyed = false;
        QTimer::singleShot(0, window.get(), [&] {
            // Both menu items are checked while the run is in progress.
            greyed = !window->menuitem(105)->isEnabled() && !window->menuitem(110)->isEnabled();
            QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_N));
            QTest::keySequence(window.get(), QKeySequence(Qt::CTRL | Qt::Key_O));
            clickstop();
        });
        window->command(150);
        QVERIFY(greyed);
        QCOMPARE(window->net.get(), before);
        // The two file dialogs of xorsetup; the blocked keys added none.
        QCOMPARE(script->filedialogs.size(), std::size_t{2}); // the two of xorsetup
        QCOMPARE(status(*window), QStringLiteral("Unexpected stop"));
    }

    // A pattern file dropped on the window is the data file, as if chosen
    // with the data Open command: Train then learns from it. Folders, and
    // any drop during a run, are refused.
    void droppedfileisthedatafile()
    {
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        newnet(2, 2, 1);
        script->choosefilewith({path("xor.log"), true});
        window->command(145);
        // A folder is refused and leaves no data file specified.
        QVERIFY(!dropfile(dir->path()));
        QVERIFY(!window->dataspecified);

        QVERIFY(dropfile(QString::fromStdString(path("xor.dat"))));
        QCOMPARE(status(*window), QStringLiteral("Datafile specified"));
        // Edit 401 shows the dropped path.
        QCOMPARE(edittext(*window, 401), QString::fromStdString(path("xor.dat")));
        QVERIFY(window->dataspecified);
        QCOMPARE(window->datafilename, path("xor.dat"));

        writefile(path("other.dat"), readfile(examplefile("xor.dat")));
        window->trainparams.maxerror = 0.0;
        window->trainparams.maxiterations = 100000;
        bool refused = false;
        QTimer::singleShot(0, window.get(), [&] {
            // A drop during a run is refused, and the data file stays xor.dat.
            refused = !dropfile(QString::fromStdString(path("other.dat")));
            clickstop();
        });
        window->command(150);
        QVERIFY(refused);
        QCOMPARE(window->datafilename, path("xor.dat"));

        window->trainparams.maxerror = 0.1;
        window->trainparams.maxiterations = 20000;
        // Error limit 0.1 within 20000 epochs lets this Train end by the error rule.
        window->command(150);
        QCOMPARE(status(*window), QStringLiteral("Trained !"));
    }

    // Files that cannot be opened are told, and nothing starts.
    void unopenablefilesrefuse_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("message");
        // %1 is filled with the test folder's path and a slash.
        QTest::newRow("Train, data missing") << 150 << "missing.dat"
                                             << "x.log"
                                             << "Could not open the data file %1missing.dat";
        QTest::newRow("Train, data a folder") << 150 << "sub"
                                              << "x.log"
                                              << "Could not open the data file %1sub";
        // A path under a regular file cannot be created.
        QTest::newRow("Train, log impossible") << 150 << "xor.dat"
                                               << "xor.dat/x.log"
                                               << "Could not open the log file %1xor.dat/x.log";
        QTest::newRow("Train, log is the data") << 150 << "xor.dat"
                                                << "xor.dat"
                                                << "The log file cannot be the data file %1xor.dat";
        // A link to the data file counts as the data file itself.
        QTest::newRow("Train, log a link to the data")
            << 150 << "xor.dat"
            << "link.log"
            << "The log file cannot be the data file %1link.log";
        QTest::newRow("Run, data missing") << 155 << "missing.dat"
                                           << "x.log"
                                           << "Could not open the data file %1missing.dat";
        QTest::newRow("Run, log impossible") << 155 << "xor.dat"
                                             << "xor.dat/x.log"
                                             << "Could not open the log file %1xor.dat/x.log";
    }

    void unopenablefilesrefuse()
    {
        QFETCH(int, command);
        QFETCH(QString, data);
        QFETCH(QString, log);
        QFETCH(QString, message);
        const std::string xor_bytes = readfile(examplefile("xor.dat"));
        writefile(path("xor.dat"), xor_bytes);
        // The folder and the link are made for every row, though each is used by only one.
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        QVERIFY(QFile::link(QString::fromStdString(path("xor.dat")),
                            QString::fromStdString(path("link.log"))));
        newnet(2, 2, 1);
        choosefiles(path(qPrintable(data)), path(qPrintable(log)));
        // One OK for the single error box.
        script->answer(boxanswer::ok);
        window->command(command);

        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text, message.arg(dir->path() + "/"));
        // The box was shown with no owner.
        QVERIFY(!script->messages[0].owned);
        // The status is still the one left by choosing the log.
        QCOMPARE(status(*window), QStringLiteral("Logfile specified"));
        QVERIFY(!window->training && !window->trainlockout());
        // A data file opened just before a failing log is closed again.
        QVERIFY(!window->dataopen && !window->logopen);
        QVERIFY(window->datafile.mode() == filemode::closed);
        // The data file is unchanged, even when the log was named after it.
        QCOMPARE(readfile(path("xor.dat")), xor_bytes);
        // A refused command leaves the network unmarked.
        QVERIFY(!window->netchanged);
    }

    // Run logs the inputs and the answers of every pattern, without labels.
    void runlogslayout()
    {
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        newnet(2, 2, 1);
        // All weights 0 but the output's bias: the answer is 0.25 throughout.
        backpropnet& net = *window->net;
        // count() bounds both indices, so these loops zero the whole matrix.
        for (std::int16_t i = 1; i <= net.count(); ++i)
            for (std::int16_t j = 1; j <= net.count(); ++j)
                net.weights->put(i, j, 0.0);
        net.weights->put(net.count(), net.firstoutput(), 0.25);
        choosefiles(path("xor.dat"), path("run.log"));
        window->command(155);
        QCOMPARE(status(*window), QStringLiteral("Run Complete"));
        // The field counts the four patterns that were run.
        QCOMPARE(edittext(*window, 406), QStringLiteral("4"));
        // Run does not mark the network as changed.
        QVERIFY(!window->netchanged);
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
        QCOMPARE(readfile(path("run.log")), runsection);
        // A second run continues the open log and reads the data afresh.
        window->command(155);
        // The second section follows the first in the same open log.
        QCOMPARE(closedlog(), runsection + runsection);
    }

    // With Append ticked when the log is chosen, an old log is continued.
    void appendkeepsanoldlog()
    {
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        writefile(path("old.log"), "before\r\n");
        newnet(2, 2, 1);
        // The box is ticked before the log is chosen; the assertion below shows the choice picked
        // it up.
        window->control<QCheckBox>(215)->setChecked(true);
        choosefiles(path("xor.dat"), path("old.log"));
        QVERIFY(window->appendlog);
        window->command(155);
        const std::string log = closedlog();
        // The old text is kept, and the run section follows it.
        QVERIFY(log.starts_with("before\r\n\r\n  ------ Run Start ------"));
    }

    // A pattern that is not a number: told, and the weights still logged.
    void unreadabledatafile_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        // The fourth line holds a value that is not a number.
        QTest::newRow("not a number")
            << QByteArray("t\r\np\r\n0 0 0\r\n0 x 1\r\n") << "Error reading datafile !";
        QByteArray many("t\np\n");
        // 16381 patterns, one more than the limit the message names.
        for (int k = 0; k < 16381; ++k)
            many += "0 1 1\n";
        QTest::newRow("16381 patterns")
            << many << "Error reading datafile ! It holds more than 16380 patterns.";
    }

    void unreadabledatafile()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        writefile(path("bad.dat"), data.toStdString());
        newnet(2, 2, 1);
        choosefiles(path("bad.dat"), path("bad.log"));
        script->answer(boxanswer::ok);
        window->command(150);
        QCOMPARE(script->messages.back().text, message);
        // The status stays at Training: the run ended with the box and set no later status.
        QCOMPARE(status(*window), QStringLiteral("Training"));
        QVERIFY(!window->training && !window->trainlockout());
        QVERIFY(window->netchanged);
        const std::string log = closedlog();
        QCOMPARE(count(log, "IO MATRIX"), 0);
        // Reading failed before the head was written, so the log holds only the final weights.
        QVERIFY(log.starts_with("\r\nFinal Weights\r\n\r\n"));
        QVERIFY(log.ends_with("\r\n \r\n\r\n"));
    }

    // A log that cannot be written ends the run with a box; the network and
    // the program stay.
    void logwritefailureendstherun_data()
    {
        QTest::addColumn<int>("maxiterations");
        QTest::newRow("fails while epochs run") << 20000;
        // Three epochs write no progress line, so the first failure comes at the writes at the end
        // of the run.
        QTest::newRow("fails at the last write") << 3;
    }

    void logwritefailureendstherun()
    {
        QFETCH(int, maxiterations);
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        newnet(2, 2, 1);
        // /dev/full opens, but every write to it fails for lack of space.
        choosefiles(path("xor.dat"), "/dev/full");
        window->trainparams.maxerror = 0.0;
        window->trainparams.maxiterations = maxiterations;
        script->answer(boxanswer::ok);
        window->command(150);

        QCOMPARE(script->messages.size(), std::size_t{1});
        QCOMPARE(script->messages[0].text,
                 QStringLiteral("Could not write the log file /dev/full"));
        QCOMPARE(status(*window), QStringLiteral("Error"));
        QVERIFY(window->net);
        QVERIFY(window->netchanged);
        QVERIFY(!window->training && !window->trainlockout());
        QVERIFY(!window->logopen && window->logspecified);
        // No input/output error is left pending once the box has been shown.
        QCOMPARE(io_pending(), 0);
        // The window goes on: a later run with a good log works.
        script->choosefilewith({path("good.log"), true});
        window->command(145);
        // Limit 0 runs a single epoch with the good log.
        window->trainparams.maxiterations = 0;
        window->command(150);
        QCOMPARE(status(*window), QStringLiteral("Trained !"));
    }

    // Reset writes its title to an open log.
    void resetlogsitstitle()
    {
        writefile(path("xor.dat"), readfile(examplefile("xor.dat")));
        newnet(2, 2, 1);
        choosefiles(path("xor.dat"), path("r.log"));
        window->command(155);
        window->command(201);
        QCOMPARE(status(*window), QStringLiteral("Weights Reset to near zero"));
        // Reset's title follows the completed run in the same open log.
        QVERIFY(closedlog().ends_with("\r\nRun Complete\r\n\r\n\r\n----- Reset ------\r\n\r\n"));
    }
};

// QTEST_MAIN creates the application and runs each private slot with init and cleanup around it.
QTEST_MAIN(trainingtest)
#include "training_test.moc"
