// The network commands, the choice of the data and log files, and Help,
// About and the editor, driven through the prompts a user answers.

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/startup.hpp"
#include "helpwindow.hpp"
#include "networkfiles/networkfile.hpp"
#include "neuralnetwindow.hpp"
#include "recorddialog.hpp"
#include "scriptedprompts.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "vectors/startup.hpp"
#include "windowfixture.hpp"

namespace {

// Helpers that read a control's text by its numeric id, as a user would see it on screen.
QString status(const neuralnetwindow& w) { return w.control<QLabel>(210)->text(); }
QString edittext(const neuralnetwindow& w, int id) { return w.control<QLineEdit>(id)->text(); }
QString labeltext(const neuralnetwindow& w, int id) { return w.control<QLabel>(id)->text(); }

// The bytes the toolkit's writer gives for a network.
std::string filebytes(const backpropnet& net, const std::string& path)
{
    // A failed write gives a text marker instead of file bytes, so a comparison fails visibly
    // rather than comparing two empty strings.
    if (!write_network_file(path, net).ok) return "<not written>";
    return readfile(path);
}

// Lets files grow to at most `bytes` while it lives, so that a write past
// them fails (also for root, which file modes cannot stop).
class filesizelimit {
public:
    // The old limits are saved first; only the soft limit is lowered and the hard limit is kept,
    // so the destructor can raise the soft limit back.
    explicit filesizelimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit now = old_;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    // Restores the saved limits when the scope ends, so later writes can again grow files to any
    // size.
    ~filesizelimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

// One recorded request to start an external program, kept so that tests can check the exact
// program and arguments without starting anything.
struct editorcall {
    QString program;
    QStringList arguments;
};

} // namespace

// Qt Test case for the main window's commands. Before each slot, init builds a fresh window with
// scripted prompts and a new temporary folder; after each slot, cleanup checks that every queued
// answer was used.
class commandstest : public QObject {
    Q_OBJECT

    scriptedprompts* script = nullptr; // owned by the window
    // Reset in cleanup before dir, so the window is gone before its temporary folder is deleted.
    std::unique_ptr<neuralnetwindow> window;
    std::unique_ptr<QTemporaryDir> dir;
    // Every editor start the window requests, in order, filled by the hook that init installs.
    std::vector<editorcall> editorcalls;
    // What the hook reports back to the window; a test sets it to false to make the start fail.
    bool editorstarts = true;

    // Absolute path of a file inside this test's temporary folder.
    std::string path(const QString& name) const { return dir->filePath(name).toStdString(); }

    // Seeds the generator so a new network's weights are the same on every run, then queues the
    // answers for the New dialogs with the given sizes.
    void newnet(int in = 2, int hidden = 2, int out = 1)
    {
        seed_random(3);
        scriptnewnet(*script, in, hidden, out);
        window->command(105);
        QVERIFY(window->net);
    }

    void saveas(const std::string& name)
    {
        // The chosen path and an accepted dialog must be queued before the command, because the
        // file dialog opens inside command().
        script->choosefilewith({name, true});
        window->command(120);
    }

    void open(const std::string& name)
    {
        script->choosefilewith({name, true});
        window->command(110);
    }

private slots:
    void initTestCase()
    {
        init_vectors();
        init_core();
        init_backprop();
        // By default SIGXFSZ ends the process when a write passes the limit set by filesizelimit;
        // with it ignored, the write returns an error that the window has to report.
        std::signal(SIGXFSZ, SIG_IGN); // a write past the size limit fails instead
    }

    void init()
    {
        // neterror and the I/O result are globals shared by all tests, so each test starts with
        // both cleared.
        neterror = 0;
        reset_io_result();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The window takes ownership of the prompts; the raw pointer kept in script stays valid
        // until window is reset in cleanup.
        auto p = std::make_unique<scriptedprompts>();
        script = p.get();
        window = std::make_unique<neuralnetwindow>(std::move(p));
        editorcalls.clear();
        editorstarts = true;
        // Replaces the real editor start with a recorder, so no external program runs during the
        // tests.
        window->starteditor = [this](const QString& program, const QStringList& arguments) {
            editorcalls.push_back({program, arguments});
            return editorstarts;
        };
        window->show();
        // Waits until the window is mapped, so visibility checks on its controls give real
        // results.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // Every queued answer must have been used; a leftover means a prompt the test expected
        // never appeared.
        QCOMPARE(script->pending(), std::size_t{0});
        window.reset();
        dir.reset();
        // Some tests move the working folder into the temporary one; moving back keeps relative
        // paths in later tests from pointing into a deleted folder.
        QDir::setCurrent(QDir::tempPath());
    }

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
        // The hidden neurons must then get signal 2 and the outputs signal 5, the numbers that the
        // neuron tests pair with tanh and sigmoid.
        window->transferchoice = {1, 0, 0, 0, 1, 0}; // tanh, sigmoid
        // A stale file name and a pending change flag, which New must clear whether or not a
        // network gets made.
        window->netfilename = "/old.ann";
        window->netchanged = true;
        script->rundialogwith([sizeok](QDialog& d) {
            settext(d, 201, "3");
            settext(d, 202, "2");
            settext(d, 203, "4");
            if (sizeok) return pressokorcancel(d);
            d.reject();
            return d.result();
        });
        // The transfer dialog is queued only when the sizes are accepted: a cancelled size dialog
        // never opens it, and an unused answer would fail cleanup.
        if (sizeok)
            script->rundialogwith([transferok](QDialog& d) {
                if (transferok) return pressokorcancel(d);
                d.reject();
                return d.result();
            });
        window->command(105);

        QVERIFY(!window->netchanged);
        QVERIFY(window->netfilename.empty() && window->netopenname.empty());
        QVERIFY(edittext(*window, 420).isEmpty());
        QCOMPARE(bool(window->net), sizeok);
        QCOMPARE(window->control(651)->isVisible(), sizeok);
        // With the sizes cancelled, the labels fall back to the no-network state, and none of the
        // network checks apply.
        if (!sizeok) {
            QCOMPARE(status(*window), QStringLiteral("No Network"));
            QCOMPARE(labeltext(*window, 600), QStringLiteral("0"));
            return;
        }
        QCOMPARE(status(*window), QStringLiteral("New network created"));
        QCOMPARE(labeltext(*window, 600), QStringLiteral("3"));
        QCOMPARE(labeltext(*window, 610), QStringLiteral("4"));
        QCOMPARE(labeltext(*window, 615), QStringLiteral("2"));
        const backpropnet& net = *window->net;
        QCOMPARE(net.learnrate, 0.5);
        QCOMPARE(net.momentum, 0.5);
        QCOMPARE(int(net.neuron_at(net.firsthidden()).signal), 2);
        QCOMPARE(int(net.neuron_at(net.firstoutput()).signal), 5);
        // In a plain net this cell starts at 0.01, so a different value shows that New shook the
        // weights.
        QVERIFY(net.weights->get(1, net.firsthidden()) != 0.01); // shaken
    }

    // Save As, Save and Open through the safe writer and reader: the file
    // holds exactly the toolkit's bytes, and reads back as the same network.
    void saveandopenroundtrip()
    {
        newnet(2, 3, 1);
        window->netchanged = true;
        saveas(path("a.ann"));
        QCOMPARE(status(*window), QStringLiteral("Net saved"));
        QVERIFY(!window->netchanged);
        QCOMPARE(edittext(*window, 420), QString::fromStdString(path("a.ann")));
        // ref1.ann is written directly by the toolkit's writer, so equal bytes show that Save As
        // went through that same writer.
        QCOMPARE(readfile(path("a.ann")), filebytes(*window->net, path("ref1.ann")));

        window->command(202); // Shake: no status, netchanged as it was
        QCOMPARE(status(*window), QStringLiteral("Net saved"));
        QVERIFY(!window->netchanged);
        window->netchanged = true;
        window->command(203); // Save Net
        QCOMPARE(status(*window), QStringLiteral("Net written"));
        QVERIFY(!window->netchanged);
        const std::string saved = readfile(path("a.ann"));
        QCOMPARE(saved, filebytes(*window->net, path("ref2.ann")));
        // Shake changed the weights after the first save, so the bytes written by Save must differ
        // from the first reference.
        QVERIFY(saved != readfile(path("ref1.ann")));

        // Settings changed after the save, which the Open below must replace with the values
        // stored in the file.
        window->trainparams.learnrate = 0.1;
        window->netspec = {7, 7, 7};
        window->net->learnrate = 0.25;
        window->command(202);
        // Cleared so that the following New and Open raise no question about a changed net, which
        // would need a queued answer.
        window->netchanged = false;
        newnet(5, 5, 5);
        open(path("a.ann"));
        QVERIFY(window->net);
        // Writing the opened net gives the saved bytes again, so Open restored every stored weight
        // and parameter.
        QCOMPARE(filebytes(*window->net, path("ref3.ann")), saved);
        QCOMPARE(edittext(*window, 420), QString::fromStdString(path("a.ann")));
        QCOMPARE(window->netfilename, path("a.ann"));
        QCOMPARE(window->netspec.incount, 2);
        QCOMPARE(window->netspec.hiddencount, 3);
        QCOMPARE(window->netspec.outcount, 1);
        QCOMPARE(window->trainparams.learnrate, 0.5);
        QCOMPARE(labeltext(*window, 610), QStringLiteral("3"));
        QCOMPARE(status(*window), QStringLiteral("New network created")); // left as it was
        // The dialogs start in the folder of the last network file.
        QCOMPARE(script->filedialogs.back().second, dir->path().toStdString() + "/*.ann");
    }

    // A save that fails is told, never called a success, and leaves the file
    // that was there byte for byte.
    void failedsaveskeeptheoldfile()
    {
        newnet();
        saveas(path("a.ann"));
        const std::string good = readfile(path("a.ann"));
        // A plain file named plain, so plain/b.ann needs a folder where a file already stands and
        // cannot be created.
        writefile(path("plain"), "x");

        window->netchanged = true;
        script->choosefilewith({path("plain/b.ann"), true});
        // The error box needs its OK answer queued before the command that shows it.
        script->answer(boxanswer::ok);
        window->command(120);
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not create file ! "));
        QVERIFY(!script->messages.back().owned);
        QCOMPARE(status(*window), QStringLiteral("Net saved")); // from the first save
        QVERIFY(window->netchanged); // the changes are not kept anywhere yet

        // Save to the good file, which cannot grow to the network's size.
        window->netfilename = path("a.ann");
        // Shake first so the net differs from the saved one; any write that got through would
        // change the file.
        window->command(202);
        script->answer(boxanswer::ok);
        {
            // Half of the saved file's size, while the net to be written has the same sizes, so
            // the write cannot finish.
            filesizelimit limit(good.size() / 2);
            window->command(115);
        }
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not open file ! "));
        QCOMPARE(status(*window), QStringLiteral("Error during stream access"));
        QVERIFY(window->netchanged);
        // The file keeps its earlier bytes even though the write failed partway through.
        QCOMPARE(readfile(path("a.ann")), good);
        // Only a.ann and plain remain in the folder.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 2); // no temporary left

        // Save As cancelled after New leaves the pattern, which is no name.
        window->netchanged = false;
        newnet();
        script->choosefilewith({"", false});
        window->command(120);
        QCOMPARE(window->netfilename, std::string("*.ann"));
        script->answer(boxanswer::ok);
        // Save must fail on the pattern rather than create a file literally named *.ann in the
        // working folder.
        window->command(115);
        QCOMPARE(status(*window), QStringLiteral("Error during stream access"));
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
        newnet();
        saveas(path("good.ann"));
        const std::string good = readfile(path("good.ann"));
        // Cutting the last 9 bytes leaves a file that starts like a network but ends early.
        writefile(path("cut.ann"), good.substr(0, good.size() - 9));
        writefile(path("text.ann"), "this is not a network\r\n");
        QVERIFY(QDir(dir->path()).mkdir("sub"));
        window->net.reset();
        // With no net, Save As writes two zero bytes (checked below), and opening that file must
        // say that no network is present.
        saveas(path("none.ann"));
        QCOMPARE(readfile(path("none.ann")), std::string(2, '\0'));

        newnet();
        script->choosefilewith({path(file), true});
        script->answer(boxanswer::ok);
        window->command(110);
        QCOMPARE(script->messages.back().text, message);
        QVERIFY(!window->net);
        QVERIFY(window->control(651)->isHidden());
        // The name and status checks apply only to the rows that opened something that is not a
        // network; the missing-file row is not checked here.
        if (message == "No network present !") {
            QCOMPARE(status(*window), QStringLiteral("Error"));
            QCOMPARE(window->netopenname, std::string("*.ann"));
            QVERIFY(window->netfilename.empty());
            QVERIFY(edittext(*window, 420).isEmpty());
        }
        // The program goes on: a good file opens.
        open(path("good.ann"));
        QVERIFY(window->net);
    }

    // Cancel in the file dialog, or in the question about a changed net,
    // changes nothing.
    void opencancelled()
    {
        newnet();
        saveas(path("a.ann"));
        backpropnet* before = window->net.get();
        window->netchanged = true;
        // The first cancel comes in the file dialog of command 204, which must leave the net and
        // the change flag as they were.
        script->choosefilewith({"", false});
        window->command(204);
        script->choosefilewith({path("a.ann"), true});
        // Open then gets a file, but the question about the changed net is cancelled, so the file
        // must not be read.
        script->answer(boxanswer::cancel);
        window->command(110);
        // The same object, not merely equal content: no network was created or loaded.
        QCOMPARE(window->net.get(), before);
        QVERIFY(window->netchanged);
        QCOMPARE(script->messages.back().caption, QStringLiteral("This net has changed"));
    }

    void resetandshake()
    {
        // Without a net, both commands must do nothing, leaving the status at Idle.
        window->command(201); // no network: nothing
        window->command(202);
        QCOMPARE(status(*window), QStringLiteral("Idle"));
        newnet();
        backpropnet& net = *window->net;
        window->command(201);
        QCOMPARE(status(*window), QStringLiteral("Weights Reset to near zero"));
        QVERIFY(!window->netchanged);
        const double w = net.weights->get(1, net.firsthidden());
        // Reset draws weights in [-0.5, 0.5), the grid that randomize(0.5) covers.
        QVERIFY(w >= -0.5 && w < 0.5);
        // Cell (1,2) is masked, and both reset and shake must leave it at 0.
        QCOMPARE(net.weights->get(1, 2), 0.0); // masked
        window->command(202);
        QVERIFY(net.weights->get(1, net.firsthidden()) != w);
        QCOMPARE(net.weights->get(1, 2), 0.0);
    }

    void choosedatafile()
    {
        writefile(path("d.dat"), "t\r\np\r\n1 1\r\n");
        script->choosefilewith({path("d.dat"), true});
        window->command(212);
        QCOMPARE(status(*window), QStringLiteral("Datafile specified"));
        QCOMPARE(edittext(*window, 401), QString::fromStdString(path("d.dat")));
        QVERIFY(window->dataspecified);
        // Data files are chosen through an open dialog filtered by *.dat.
        QCOMPARE(script->filedialogs.back(),
                 std::make_pair(filedialogkind::open, std::string("*.dat")));

        script->choosefilewith({"", false});
        // Cancelling a later choice clears the data file settings.
        window->command(140);
        QCOMPARE(status(*window), QStringLiteral("Datafile needs to be specified"));
        QVERIFY(!window->dataspecified && window->datafilename.empty());
        QCOMPARE(edittext(*window, 401), QString::fromStdString(path("d.dat"))); // left shown
        // The next dialog starts where the last data file was.
        QCOMPARE(script->filedialogs.back().second, dir->path().toStdString() + "/*.dat");
    }

    void chooselogfile_data()
    {
        QTest::addColumn<int>("answer"); // to "Logfile is open !"
        QTest::newRow("No keeps the open log") << int(boxanswer::no);
        QTest::newRow("Yes closes it") << int(boxanswer::yes);
    }

    void chooselogfile()
    {
        QFETCH(int, answer);
        script->choosefilewith({path("new.log"), true});
        window->command(209);
        QCOMPARE(status(*window), QStringLiteral("Logfile specified"));
        QCOMPARE(script->filedialogs.back().first, filedialogkind::openornew);
        QVERIFY(window->logspecified && !window->appendlog);
        QCOMPARE(edittext(*window, 402), QString::fromStdString(path("new.log")));
        QCOMPARE(window->logfilename, path("new.log"));

        // Opens the log for rewriting so the window sees a log in use; the next log choice must
        // then ask before closing it.
        window->logopen = openrewrite(window->logfile, window->logfilename) == 0;
        QVERIFY(window->logopen);
        // The answer to the close question is queued first; on Yes a second file dialog follows,
        // so its answer is queued as well.
        script->answer(static_cast<boxanswer>(answer));
        const bool yes = answer == int(boxanswer::yes);
        if (yes) script->choosefilewith({path("other.log"), true});
        // The append box is ticked before choosing; per the checks below, the new choice takes it
        // up only when the old log is closed.
        window->control<QCheckBox>(215)->setChecked(true);
        window->command(145);
        const auto& m = script->messages.back();
        QCOMPARE(m.caption, QStringLiteral("Logfile is open !"));
        QCOMPARE(m.text, QStringLiteral("Do you want to close it ?"));
        QCOMPARE(m.icon, boxicon::stop);
        QCOMPARE(m.buttons, boxbuttons::yesno);
        QCOMPARE(window->logopen, !yes);
        QCOMPARE(window->appendlog, yes);
        QCOMPARE(window->logfilename, path(yes ? "other.log" : "new.log"));
        // On Yes, the closed log's name is kept as lastlogname.
        QCOMPARE(window->lastlogname, yes ? path("new.log") : std::string());
        QCOMPARE(status(*window), QStringLiteral("Logfile specified"));

        // Cancel leaves logspecified as it was (a log closed at the question
        // is no longer specified), under the pattern's name.
        if (!yes) script->answer(boxanswer::yes);
        // On No the log is still open, so this cancelled choice meets the close question again,
        // which is why a Yes was queued for it.
        script->choosefilewith({"", false});
        window->command(145);
        QCOMPARE(window->logspecified, yes);
        QCOMPARE(window->logfilename, std::string("*.log"));
    }

    void aboutbox()
    {
        QStringList seen;
        bool icon = false;
        // Records the title and every non-empty label, checks that control 651 shows a picture,
        // then presses OK as a user would.
        script->rundialogwith([&seen, &icon](QDialog& d) {
            seen << d.windowTitle();
            for (QLabel* l : d.findChildren<QLabel*>())
                if (!l->text().isEmpty()) seen << l->text();
            icon = !static_cast<recorddialog&>(d).control<QLabel>(651)->pixmap().isNull();
            static_cast<recorddialog&>(d).control<QAbstractButton>(idok)->click();
            return d.result();
        });
        window->command(101);
        QVERIFY(icon);
        // The title plus five non-empty labels.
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
        // Help looks for its file in the current folder, so the test moves there; cleanup moves
        // back.
        QVERIFY(QDir::setCurrent(dir->path()));
        // helpfilesource gives the shipped help text, which is copied under the name Help searches
        // for.
        if (present) writefile(path("gnathlp3.hlp"), readfile(helpfilesource()));
        window->command(102);
        auto* help = window->findChild<helpwindow*>();
        QVERIFY(help && help->isVisible());
        const QString text = help->browser()->toPlainText();
        if (present) {
            QVERIFY(text.contains("A first training run, step by step"));
            QVERIFY(text.contains("The pattern file"));
        } else {
            QVERIFY(text.contains("The help file gnathlp3.hlp was found neither"));
        }
        window->command(102); // the same window again
        QCOMPARE(window->findChildren<helpwindow*>().size(), 1);
    }

    // The editor gets the whole name as one argument: no shell, no cutting.
    void editbuttons()
    {
        // A name with spaces, a semicolon, $( ) and quotes, any of which a shell would split or
        // expand.
        const std::string data = path("a name; with $(spaces) and 'quotes' over fifty.dat");
        // Neither a data file nor a log file is chosen yet, so neither edit command may start
        // anything.
        window->command(218); // nothing chosen: nothing
        window->command(219);
        QVERIFY(editorcalls.empty());

        script->choosefilewith({data, true});
        window->command(140);
        window->command(218);
        QCOMPARE(editorcalls.size(), std::size_t{1});
        QCOMPARE(editorcalls[0].program, QStringLiteral("xdg-open"));
        QCOMPARE(editorcalls[0].arguments, QStringList{QString::fromStdString(data)});

        script->choosefilewith({path("x.log"), true});
        window->command(145);
        window->training = true; // the log is not shown while training
        window->command(219);
        QCOMPARE(editorcalls.size(), std::size_t{1});
        window->command(218); // the data file is
        QCOMPARE(editorcalls.size(), std::size_t{2});
        window->training = false;
        window->command(211); // Close keeps the name for Edit
        window->command(219);
        QCOMPARE(editorcalls.back().arguments, QStringList{QString::fromStdString(path("x.log"))});

        // The recorder now reports failure, so the window must show its error box, which is
        // answered OK.
        editorstarts = false;
        script->answer(boxanswer::ok);
        window->command(219);
        QCOMPARE(script->messages.back().text, QStringLiteral("Could not find Notepad"));
        QVERIFY(!script->messages.back().owned);
    }
};

QTEST_MAIN(commandstest)
#include "commands_test.moc"
