// Training with a check file, stopping at the best check network, Random's
// shuffled order, One Epoch and Export curve, driven as a user drives them.

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <sstream>
#include <vector>

#include "core/random.hpp"
#include "forms/bestdialog.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/checkpanel.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/resultsview.hpp"
#include "textfiles/numformat.hpp"
#include "training/bestnetwork.hpp"
#include "training/resultstable.hpp"

#include <QAction>
#include <QLabel>

namespace {

constexpr std::uint64_t seed = 7;

// Halfway answers where XOR's are 1: as the network learns XOR its outputs
// there pass 0.5 on their way to 1, so the check error falls, then rises.
constexpr const char* halfway_xor = "Halfway XOR\n2 0.5 0.8 1.0 0.1 1000\n0 1 0.5\n1 0 0.5\n";

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<double> weights_of(const backpropnet& net)
{
    std::vector<double> w;
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i)
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            w.push_back(net.weights->get(i, j));
    return w;
}

} // namespace

class checkfiletest : public windowtest {
    Q_OBJECT

    // New 2-2-1 from the seed, xor.dat and a log, the parameters given.
    void xorsetup(const QString& log, std::int32_t maxiterations, double maxerror = 0.0)
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        seed_random(seed);
        work().set_changed(false);
        new_net(2, 2, 1);
        choose_files(path("xor.dat"), path(log));
        work().trainparams().learnrate = 0.5;
        work().trainparams().momentum = 0.8;
        work().trainparams().maxerror = maxerror;
        work().trainparams().maxiterations = maxiterations;
    }

    void choose_check(const std::string& name)
    {
        script->choose_file_with({name, true});
        window->command(ownitem_id::check_file);
    }

    std::string closedlog()
    {
        window->closelogfile();
        return read_file(work().files().log_to_show());
    }

    void set_stop_at_best(bool on, int patience)
    {
        script->run_dialog_with([=](QDialog& d) {
            auto& dialog = dynamic_cast<bestdialog&>(d);
            dialog.switch_box()->setChecked(on);
            dialog.patience_box()->setValue(patience);
            dialog.accept();
            return idok;
        });
        window->command(ownitem_id::stop_at_best);
    }

private slots:
    // The check figures are the network's answers to the check file: with
    // the data file as its check file, the last epoch's check error is the
    // summed error of the results that follow the training.
    void checkfiguresfollowtheepochs()
    {
        xorsetup("check.log", 49);
        choose_check(path("xor.dat"));
        QCOMPARE(status(), QStringLiteral("Check file specified"));
        QCOMPARE(window->check_panel()->file_field()->text(), QStringLiteral("xor.dat"));
        QCOMPARE(window->check_panel()->file_field()->toolTip(),
                 QString::fromStdString(path("xor.dat")));
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));

        const trainingend& end = work().training_end();
        QCOMPARE(end.cause, stopcause::iterations);
        QCOMPARE(end.epoch, 50);
        QVERIFY(end.check.has_value());
        const errorcurve::point& last = work().curve().latest();
        QCOMPARE(last.checkerror, end.check->summed);
        // The same sum over the trained network's answers, worked out here.
        const double xor_patterns[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
        backpropnet& net = *work().three_layer();
        double summed = 0.0;
        dynavec input(2);
        for (const auto& p : xor_patterns) {
            input.put(1, p[0]);
            input.put(2, p[1]);
            net.run(input);
            summed += std::fabs(p[2] - net.outfield->at(0)->output);
        }
        QCOMPARE(end.check->summed, summed);
        QVERIFY(!end.check->right);                              // one output: no classes
        // The results are the trained network's answers to the same patterns.
        QVERIFY(window->results_pane()->note()->text().contains(
            QStringLiteral("the iteration limit 49 was passed")));
        QVERIFY(window->results_pane()->note()->text().contains(QStringLiteral("Check file:")));
        QVERIFY(!window->check_panel()->figure_text(checkpanel::check_error).isEmpty());

        const std::string log = closedlog();
        QCOMPARE(count(log, "\r\nCheck file: " + path("xor.dat") + " (4 patterns)\r\n"), 1);
        QCOMPARE(count(log, "\r\nEvent # "), 10);
        QCOMPARE(count(log, "\r\nCheck # "), 10);
        // Each check line follows its event line.
        QVERIFY(log.find("Event # 5 ") < log.find("Check # 5 "));
        QVERIFY(log.find("Check # 5 ") < log.find("Event # 10 "));
    }

    // Stopping at the best network leaves the weights of the epoch with the
    // lowest check error: a second run from the same seed that stops at that
    // epoch by the iteration limit ends with the same weights, to the bit.
    void stopsatthebestchecknetwork()
    {
        write_file(path("halfway.dat"), halfway_xor);
        xorsetup("best.log", 3000);
        choose_check(path("halfway.dat"));
        set_stop_at_best(true, 40);
        QVERIFY(window->check_panel()->stop_text().contains(QStringLiteral("40 epochs")));
        window->command(menu_id::train);

        const trainingend& end = work().training_end();
        QCOMPARE(end.cause, stopcause::bestcheck);
        QVERIFY(end.bestepoch > 1);
        QCOMPARE(end.epoch, end.bestepoch + 40);
        // The lowest check error of all the epochs run (no later one lower
        // by the least improvement), reached there.
        const double best = end.check->summed;
        for (const errorcurve::point& p : work().curve().points()) {
            QVERIFY(p.checkerror >= best * (1 - bestnetwork::least_improvement));
            if (p.epoch == end.bestepoch) QCOMPARE(p.checkerror, best);
            if (p.epoch == end.bestepoch) QCOMPARE(p.mse, end.bestmse);
            if (p.epoch < end.bestepoch) QVERIFY(p.checkerror > best);
        }
        QVERIFY(window->results_pane()->note()->text().contains(
            QStringLiteral("Best check network kept: epoch %1.").arg(end.bestepoch)));
        // The panel shows the kept network's figures, not the last epoch's.
        const checkpanel& panel = *window->check_panel();
        QCOMPARE(panel.figure_text(checkpanel::check_error),
                 QString::fromStdString(format_real(best, 0, 4)));
        QCOMPARE(panel.figure_text(checkpanel::train_mse),
                 QString::fromStdString(format_real(end.bestmse, 0, 6)));
        QVERIFY(work().curve().latest().checkerror != best);
        const std::vector<double> kept = weights_of(*work().three_layer());
        const std::string log = closedlog();
        QCOMPARE(count(log, "\r\nBest check network kept: epoch " +
                                std::to_string(end.bestepoch) + "\r\n"),
                 1);

        const std::int32_t bestepoch = end.bestepoch;
        set_stop_at_best(false, 40);
        window->command(ownitem_id::check_close);
        xorsetup("plain.log", bestepoch - 1);
        window->command(menu_id::train);
        QCOMPARE(work().training_end().epoch, bestepoch);
        QVERIFY(weights_of(*work().three_layer()) == kept);
    }

    // The check panel and the results show what belongs to the network and
    // the files now, or nothing: not the figures of a network gone (New),
    // of a check file closed, nor answers the weights no longer give (Reset).
    void figuresbelongtothenetworknow()
    {
        const checkpanel& panel = *window->check_panel();
        xorsetup("now.log", 9);
        window->command(menu_id::train);
        QVERIFY(panel.figure_text(checkpanel::train_mse).isEmpty()); // no check file
        choose_check(path("xor.dat"));
        window->command(menu_id::train);
        QVERIFY(!panel.figure_text(checkpanel::check_error).isEmpty());
        QVERIFY(!panel.figure_text(checkpanel::train_mse).isEmpty());
        window->command(ownitem_id::check_close);
        QVERIFY(panel.figure_text(checkpanel::check_error).isEmpty());
        QVERIFY(panel.figure_text(checkpanel::train_mse).isEmpty());

        choose_check(path("xor.dat"));
        window->command(menu_id::train);
        QVERIFY(!panel.figure_text(checkpanel::check_error).isEmpty());
        QVERIFY(!window->results_pane()->results().rows().empty());
        window->command(allin_id::reset);
        QVERIFY(window->results_pane()->results().rows().empty());
        window->command(menu_id::train);
        script->answer(boxanswer::no); // "This net has changed": not saved
        script_new_net(*script, 2, 3, 1);
        window->command(menu_id::new_net);
        QVERIFY(panel.figure_text(checkpanel::check_error).isEmpty());
        QVERIFY(panel.figure_text(checkpanel::check_right).isEmpty());
    }

    // The check line shares the axis; the mean squared scale shows the
    // other figures and no maximum-error line, which is a summed error.
    void curveshowsthechecklineoneitherscale()
    {
        errorcurve curve;
        curve.set_max_error(1e-5);
        curve.append(errorcurve::point{0, 1.0, 0.25}); // a Train without a check file
        curve.append(errorcurve::point{0, 0.5, 0.0625, 200.0, 50.0});
        const std::vector<errorcurve::point> drawn = curve.drawn();
        QCOMPARE(shown_points(drawn, curvescale::summed, true).size(), std::size_t{1});
        QCOMPARE(shown_points(drawn, curvescale::mean_squared, false).at(1).error, 0.0625);
        errorcurveview view(curve);
        view.resize(300, 200);
        curvelayout l = view.curve_layout();
        QVERIFY(l.errors.top >= 3);     // the check's 200 is inside
        QVERIFY(l.errors.bottom <= -5); // and so is the maximum error
        QCOMPARE(l.epochs.last, 2.5);
        view.set_scale(curvescale::mean_squared);
        l = view.curve_layout();
        QVERIFY(l.errors.top == 2);
        QVERIFY(l.errors.bottom >= -2);
    }

    // The results give the mean squared error beside the summed error.
    void resultsgivethemeansquarederror()
    {
        resultstable t;
        t.add({{0.0}, {1.0, 0.0}, {0.5, 0.5}});
        t.add({{1.0}, {0.0, 1.0}, {0.0, 1.0}});
        QCOMPARE(t.summed_error(), 1.0);
        QCOMPARE(t.mean_squared_error(), 0.125); // (0.25 + 0.25 + 0 + 0) / 4
        QCOMPARE(resultstable().mean_squared_error(), 0.0);
    }

    // Random shuffles each epoch from the toolkit's generator: the same seed
    // repeats a run to the byte, and the order differs from the file's.
    void randomrepeatswiththeseed()
    {
        std::string logs[3];
        for (int k = 0; k < 3; ++k) {
            const QString name = QStringLiteral("random%1.log").arg(k);
            xorsetup(name, 60);
            if (k < 2) window->control<QCheckBox>(allin_id::random)->click();
            QCOMPARE(work().randomorder, k < 2);
            window->command(menu_id::train);
            logs[k] = closedlog();
            if (k < 2) window->control<QCheckBox>(allin_id::random)->click(); // clear again
        }
        QCOMPARE(logs[0], logs[1]);
        QVERIFY(logs[0] != logs[2]);
        QCOMPARE(count(logs[0], "Event # "), count(logs[2], "Event # "));
    }

    // One Epoch logs what a Train of one epoch logs, and says so.
    void oneepochisatrainofone()
    {
        xorsetup("train.log", 0, 0.1);
        window->command(menu_id::train);
        const std::string trained = closedlog();
        xorsetup("epoch.log", 20000, 0.1);
        window->command(ownitem_id::train_epoch);
        QCOMPARE(work().training_end().cause, stopcause::oneepoch);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        QVERIFY(window->results_pane()->note()->text().startsWith(
            QStringLiteral("One epoch trained")));
        QCOMPARE(closedlog(), trained);
        QCOMPARE(window->menu_item(ownitem_id::train_epoch)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_E));
        // Steps go on along the curve without a mark each.
        const std::size_t starts = work().curve().run_starts().size();
        script->choose_file_with({path("steps.log"), true});
        window->command(menu_id::log_file);
        window->command(ownitem_id::train_epoch);
        window->command(ownitem_id::train_epoch);
        QCOMPARE(work().curve().run_starts().size(), starts);
        QCOMPARE(work().curve().epochs(), 3);
    }

    // Export curve writes a row per epoch with both errors, and the check
    // figures when there are some; with no curve there is nothing to write.
    void exportcurvewritesarowperepoch()
    {
        xorsetup("curve.log", 0);
        window->command(ownitem_id::export_curve);
        QCOMPARE(script->beeps, 1);
        QVERIFY(status().startsWith(QStringLiteral("No error curve")));

        work().trainparams().maxiterations = 29;
        choose_check(path("xor.dat"));
        window->command(menu_id::train);
        script->choose_file_with({path("curve.csv"), true});
        window->command(ownitem_id::export_curve);
        QCOMPARE(status(), QString::fromStdString("Error curve written to " + path("curve.csv")));
        std::istringstream csv(read_file(path("curve.csv")));
        std::string line;
        std::getline(csv, line);
        QCOMPARE(line, std::string("epoch,summed error,mean squared error,check summed error,"
                                   "check mean squared error,check share right"));
        const auto& points = work().curve().points();
        int rows = 0;
        while (std::getline(csv, line)) {
            const errorcurve::point& p = points.at(static_cast<std::size_t>(rows++));
            double epoch = 0, error = 0, mse = 0, check = 0;
            char comma = 0;
            std::istringstream fields(line);
            fields >> epoch >> comma >> error >> comma >> mse >> comma >> check;
            QCOMPARE(epoch, double(p.epoch));
            QCOMPARE(error, p.error); // written so as to read back exactly
            QCOMPARE(mse, p.mse);
            QCOMPARE(check, p.checkerror);
            QVERIFY(line.ends_with(",")); // no share right: not a class table
            // Four errors: (sum |e|)^2 / 16 <= sum e^2 / 4 <= (sum |e|)^2 / 4.
            QVERIFY(p.mse <= p.error * p.error / 4 * (1 + 1e-12));
            QVERIFY(p.mse >= p.error * p.error / 16 * (1 - 1e-12));
        }
        QCOMPARE(rows, 30);
    }

    // A check file that cannot serve the network is refused before the log
    // is touched; nor may the log or a saved network replace it.
    void unfitcheckfilesarerefused()
    {
        write_file(path("short.dat"), "Short\n4 0.5 0.8 1.0 0.1 1000\n0 0\n0 1\n1 0\n1 1\n");
        xorsetup("refused.log", 10);
        choose_check(path("short.dat"));
        script->answer(boxanswer::ok);
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Error"));
        QVERIFY(script->messages.back().text.contains(QStringLiteral("check file")));
        QVERIFY(script->messages.back().text.contains(QStringLiteral("Line 3")));
        QVERIFY(!QFile::exists(QString::fromStdString(path("refused.log"))));

        // The log chosen as the check file.
        choose_check(path("xor.dat"));
        write_file(path("same.log"), read_file(example_file("xor.dat")));
        script->choose_file_with({path("same.log"), true});
        window->command(menu_id::log_file);
        choose_check(path("same.log"));
        script->answer(boxanswer::ok);
        window->command(menu_id::train);
        QVERIFY(script->messages.back().text.contains(QStringLiteral("cannot be the check file")));
        QCOMPARE(read_file(path("same.log")), read_file(example_file("xor.dat")));

        write_file(path("held.dat"), read_file(example_file("xor.dat")));
        choose_check(path("held.dat"));
        script->choose_file_with({path("held.dat"), true});
        script->answer(boxanswer::ok);
        window->command(menu_id::save_as);
        QVERIFY(script->messages.back().text.contains(QStringLiteral("is the check file in use")));
        QCOMPARE(read_file(path("held.dat")), read_file(example_file("xor.dat")));
    }
};

QTEST_MAIN(checkfiletest)
#include "checkfile_test.moc"
