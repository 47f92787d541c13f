// nettrain against the window: from the same seed and settings, the real
// nettrain binary writes the same log, network file, curve and results as
// gnat3 driven as a user drives it, byte for byte.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "forms/bestdialog.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/ids.hpp"
#include "forms/layertransferdialog.hpp"
#include "gnat3/support/windowfixture.hpp"

namespace {

// What a user sets up for a Train, said once for both programs.
struct trainsetup {
    int in = 2, hidden = 2, out = 1;
    QString hiddenlist; // New's hidden field for several hidden layers ("8 8"); empty: hidden
    std::vector<std::uint8_t> layers; // with a list: the per-layer dialog's choices, in order
    int hiddenbutton = transfer_id::hidden_sigmoid; // the Set transfer dialog's choices
    int outputbutton = transfer_id::output_linear;
    QString transfer;       // nettrain's --transfer; empty: not given
    QStringList parameters; // rate, momentum, maximum error, iterations; empty: defaults
    bool random = false;
    std::string check; // an example file; empty: none
    int patience = 0;  // stop at the best check network; 0: off
    std::uint64_t seed = 1;
    std::string data = "xor.dat"; // an example file
};

// Up to 24 bytes from k, non-printing ones as \xNN.
QString shown(const std::string& text, std::size_t k)
{
    QString out;
    for (std::size_t i = k; i < text.size() && i < k + 24; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 32 && c < 127 ? QString(QChar(c))
                                  : QStringLiteral("\\x%1").arg(c, 2, 16, QChar('0'));
    }
    return out;
}

// Where two files part, for the failure message.
QByteArray first_difference(const std::string& a, const std::string& b)
{
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    return QStringLiteral("sizes %1 and %2, first difference at byte %3: \"%4\" against \"%5\"")
        .arg(a.size())
        .arg(b.size())
        .arg(k)
        .arg(shown(a, k), shown(b, k))
        .toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(trainsetup)

class nettraintest : public windowtest {
    Q_OBJECT

    // The example file copied into the test's folder, by its path there.
    std::string example(const std::string& name)
    {
        const std::string copy = path(QString::fromStdString(name));
        write_file(copy, read_file(example_file(name.c_str())));
        return copy;
    }

    // Runs the real nettrain in the test's folder; its exit code, its
    // standard error left empty.
    void nettrain(const QStringList& arguments)
    {
        QProcess p;
        p.setWorkingDirectory(dir->path());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(NETTRAIN_BINARY), arguments);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QCOMPARE(p.readAllStandardError(), QByteArray());
    }

    void same_bytes(const char* what, const std::string& gnat3file, const std::string& nettrainfile)
    {
        const std::string a = read_file(gnat3file);
        const std::string b = read_file(nettrainfile);
        QVERIFY2(!a.empty(), what);
        QVERIFY2(a == b, (QByteArray(what) + ": " + first_difference(a, b)).constData());
    }

    // New through its two dialogs: the sizes, then the transfer functions.
    void new_network(const trainsetup& s)
    {
        script->run_dialog_with([=](QDialog& d) {
            set_text(d, netspec_id::in_count, QString::number(s.in));
            set_text(d, netspec_id::out_count, QString::number(s.out));
            set_text(d, netspec_id::hidden_count,
                     s.hiddenlist.isEmpty() ? QString::number(s.hidden) : s.hiddenlist);
            return press_ok_or_cancel(d);
        });
        script->run_dialog_with([=](QDialog& d) {
            // Several hidden layers get a transfer function each.
            if (auto* layers = qobject_cast<layertransferdialog*>(&d)) {
                for (std::size_t k = 0; k < s.layers.size(); ++k) {
                    QComboBox* box = layers->layer_box(static_cast<int>(k));
                    box->setCurrentIndex(box->findData(s.layers[k]));
                }
                layers->ok_button()->click();
                return layers->result();
            }
            auto& dialog = static_cast<recorddialog&>(d);
            dialog.control<QAbstractButton>(s.hiddenbutton)->click();
            dialog.control<QAbstractButton>(s.outputbutton)->click();
            return press_ok_or_cancel(d);
        });
        window->command(menu_id::new_net);
        QVERIFY(work().network());
    }

    void set_parameters(const QStringList& values)
    {
        script->run_dialog_with([=](QDialog& d) {
            set_text(d, trainparam_id::learn_rate, values.at(0));
            set_text(d, trainparam_id::momentum, values.at(1));
            set_text(d, trainparam_id::max_error, values.at(2));
            set_text(d, trainparam_id::max_iterations, values.at(3));
            return press_ok_or_cancel(d);
        });
        window->command(menu_id::train_parameters);
    }

    void set_stop_at_best(int patience)
    {
        script->run_dialog_with([=](QDialog& d) {
            auto& dialog = dynamic_cast<bestdialog&>(d);
            dialog.switch_box()->setChecked(true);
            dialog.patience_box()->setValue(patience);
            dialog.accept();
            return idok;
        });
        window->command(ownitem_id::stop_at_best);
    }

    void save_as(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(menu_id::save_as);
    }

    void export_to(int command, const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(command);
    }

    // gnat3 started with --seed, then New, the files, the parameters and
    // Train as the setup says; the log closed, the network saved as g.ann
    // and the curve exported as g.csv.
    void train_in_gnat3(const trainsetup& s)
    {
        seed_random(s.seed);
        new_network(s);
        choose_files(example(s.data), path("g.log"));
        if (!s.parameters.isEmpty()) set_parameters(s.parameters);
        if (s.random) window->control<QCheckBox>(allin_id::random)->click();
        if (!s.check.empty()) {
            script->choose_file_with({example(s.check), true});
            window->command(ownitem_id::check_file);
        }
        if (s.patience > 0) set_stop_at_best(s.patience);
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        save_as(path("g.ann"));
        export_to(ownitem_id::export_curve, path("g.csv"));
        window->closelogfile();
    }

    // The nettrain command line that says the same as the setup.
    QStringList train_arguments(const trainsetup& s)
    {
        const QString hidden = s.hiddenlist.isEmpty()
                                   ? QString::number(s.hidden)
                                   : s.hiddenlist.split(QLatin1Char(' ')).join(QLatin1Char('-'));
        const QString shape = QStringLiteral("%1-%2-%3").arg(s.in).arg(hidden).arg(s.out);
        QStringList a = {QStringLiteral("train"),
                         shape,
                         QString::fromStdString(path(QString::fromStdString(s.data))),
                         QStringLiteral("--seed"),
                         QString::number(s.seed),
                         QStringLiteral("--log"),
                         QStringLiteral("n.log"),
                         QStringLiteral("--save"),
                         QStringLiteral("n.ann"),
                         QStringLiteral("--curve"),
                         QStringLiteral("n.csv")};
        if (!s.transfer.isEmpty()) a << QStringLiteral("--transfer") << s.transfer;
        if (!s.parameters.isEmpty())
            a << QStringLiteral("--rate") << s.parameters.at(0) << QStringLiteral("--momentum")
              << s.parameters.at(1) << QStringLiteral("--max-error") << s.parameters.at(2)
              << QStringLiteral("--max-epochs") << s.parameters.at(3);
        if (s.random) a << QStringLiteral("--random");
        // The check file by the very name gnat3 got from its file dialog:
        // the log's check title names it.
        if (!s.check.empty())
            a << QStringLiteral("--check")
              << QString::fromStdString(path(QString::fromStdString(s.check)));
        if (s.patience > 0) a << QStringLiteral("--best") << QString::number(s.patience);
        return a;
    }

private slots:
    // Nothing between gnat3's start and New draws from the generator, so
    // that `gnat3 --seed N` then New makes the network of seed N: the window
    // built and shown after seeding leaves the next draw as it was.
    void thewindowdrawsnothingbeforenew()
    {
        seed_random(11);
        const int first = random_0_to_999();
        seed_random(11);
        auto second = make_window(std::make_unique<scriptedprompts>());
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        QCOMPARE(random_0_to_999(), first);
    }

    void trainsasgnat3trains_data()
    {
        QTest::addColumn<trainsetup>("setup");
        QTest::newRow("xor 2-2-1, the defaults, seed 1") << trainsetup{};
        trainsetup shuffled;
        shuffled.hidden = 3;
        shuffled.hiddenbutton = transfer_id::hidden_tanh;
        shuffled.outputbutton = transfer_id::output_sigmoid;
        shuffled.transfer = QStringLiteral("tanh,sigmoid");
        shuffled.parameters = {QStringLiteral("0.3"), QStringLiteral("0.9"), QStringLiteral("0.05"),
                               QStringLiteral("400")};
        shuffled.random = true;
        shuffled.seed = 7;
        QTest::newRow("xor 2-3-1, tanh and sigmoid, Random, seed 7") << shuffled;
        // The digits as the README sets them, a few epochs only, with the
        // test digits as the check file and the best check network kept.
        trainsetup digits;
        digits.in = 64;
        digits.hidden = 30;
        digits.out = 10;
        digits.outputbutton = transfer_id::output_sigmoid;
        digits.transfer = QStringLiteral("sigmoid,sigmoid");
        digits.parameters = {QStringLiteral("0.1"), QStringLiteral("0.8"), QStringLiteral("10"),
                             QStringLiteral("5")};
        digits.check = "digits-test.dat";
        digits.patience = 2;
        digits.data = "digits-train.dat";
        QTest::newRow("digits 64-30-10, check file, best network") << digits;
        // Two hidden layers on the spirals, as the examples' README trains
        // them, a few hundred epochs.
        trainsetup spirals;
        spirals.hiddenlist = QStringLiteral("8 8");
        spirals.out = 2;
        spirals.layers = {tanh_signal, tanh_signal, sigmoid_signal};
        spirals.transfer = QStringLiteral("tanh,tanh,sigmoid");
        spirals.parameters = {QStringLiteral("0.001"), QStringLiteral("0.9"), QStringLiteral("10"),
                              QStringLiteral("300")};
        spirals.random = true;
        spirals.data = "spirals.dat";
        QTest::newRow("spirals 2-8-8-2, two hidden layers, Random") << spirals;
    }

    void trainsasgnat3trains()
    {
        QFETCH(trainsetup, setup);
        train_in_gnat3(setup);
        if (QTest::currentTestFailed()) return;
        nettrain(train_arguments(setup));
        if (QTest::currentTestFailed()) return;
        same_bytes("log", path("g.log"), path("n.log"));
        same_bytes("network", path("g.ann"), path("n.ann"));
        same_bytes("curve", path("g.csv"), path("n.csv"));
        if (!setup.check.empty()) {
            const std::string log = read_file(path("n.log"));
            QVERIFY(log.find("\r\nCheck file: " + path(QString::fromStdString(setup.check))) !=
                    std::string::npos);
            QVERIFY(log.find("\r\nBest check network kept: epoch ") != std::string::npos);
        }
    }

    // Run on the network trained: the log from a fresh file and Export
    // results, against nettrain run on the network file gnat3 saved; the
    // digits' results carry their class names.
    void runsasgnat3runs_data()
    {
        QTest::addColumn<trainsetup>("setup");
        QTest::addColumn<QString>("rundata");
        QTest::newRow("xor") << trainsetup{} << QStringLiteral("xor.dat");
        trainsetup digits;
        digits.in = 64;
        digits.hidden = 30;
        digits.out = 10;
        digits.outputbutton = transfer_id::output_sigmoid;
        digits.parameters = {QStringLiteral("0.1"), QStringLiteral("0.8"), QStringLiteral("10"),
                             QStringLiteral("3")};
        digits.data = "digits-train.dat";
        QTest::newRow("digits, the test file") << digits << QStringLiteral("digits-test.dat");
    }

    void runsasgnat3runs()
    {
        QFETCH(trainsetup, setup);
        QFETCH(QString, rundata);
        train_in_gnat3(setup);
        if (QTest::currentTestFailed()) return;
        const std::string data = example(rundata.toStdString());
        choose_files(data, path("grun.log"));
        window->command(menu_id::run);
        QCOMPARE(status(), QStringLiteral("Run Complete"));
        export_to(ownitem_id::export_results, path("grun.csv"));
        window->closelogfile();

        nettrain({QStringLiteral("run"), QStringLiteral("g.ann"), QString::fromStdString(data),
                  QStringLiteral("--log"), QStringLiteral("nrun.log"), QStringLiteral("--csv"),
                  QStringLiteral("nrun.csv")});
        if (QTest::currentTestFailed()) return;
        same_bytes("Run's log", path("grun.log"), path("nrun.log"));
        same_bytes("results", path("grun.csv"), path("nrun.csv"));
        if (setup.out > 1)
            QVERIFY(read_file(path("nrun.csv")).find(",desired_class,chosen_class\r\n") !=
                    std::string::npos);
    }
};

QTEST_MAIN(nettraintest)
#include "nettrain_test.moc"
