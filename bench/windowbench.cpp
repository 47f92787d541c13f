// windowbench: what the window costs a training run.
//
// For 2-2-1 (XOR) and 100-100-10, the same training (same seed, network,
// patterns, epochs and log) runs once through gnat3's Train command and once
// driven by the toolkit alone; the line printed is the ratio of the two
// times, the best of several rounds each. Then a 999-999-999 network trains
// on two patterns while another thread clicks Stop at chosen moments; the
// line printed is the worst time from a click to the end of the epoch loop
// ("Stopped"), and, for information, to the end of the whole command, which
// then still writes the final weights (2998 x 2998 numbers) to the log.
// Last, the cost of a check file as large as the data file ("check" lines:
// the same Train with one against without).
//
// Only the network tab in front paints during a run: --pane weights (the
// default), diagram or decision brings that one forward for every line, so
// that each pane's painting is measured in a run of its own.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/ids.hpp"
#include "panes/decisionmapview.hpp"
#include "panes/netdiagramview.hpp"
#include "panes/weightview.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternintake.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/textopen.hpp"
#include "training/patterncheck.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"
#include "window/neuralnetwindow.hpp"

namespace {

using benchclock = std::chrono::steady_clock;

double seconds(benchclock::duration d) { return std::chrono::duration<double>(d).count(); }

// Nothing in these runs asks the user anything.
class silentprompts : public prompts {
public:
    boxanswer message(QWidget*, const QString& caption, const QString& text, boxicon,
                      boxbuttons) override
    {
        std::fprintf(stderr, "windowbench: unexpected box %s / %s\n", qPrintable(caption),
                     qPrintable(text));
        return boxanswer::ok;
    }
    int choose_button(QWidget*, const QString& caption, const QString& text, boxicon,
                      const QStringList& buttons) override
    {
        std::fprintf(stderr, "windowbench: unexpected box %s / %s\n", qPrintable(caption),
                     qPrintable(text));
        return static_cast<int>(buttons.size()) - 1;
    }
    bool choose_file(QWidget*, filedialogkind, const QString&, std::string&) override
    {
        return false;
    }
    int run_dialog(QDialog&) override { return idcancel; }
    void beep() override {}
};

struct shape {
    std::int16_t nin, nhidden, nout;
};

std::unique_ptr<backpropnet> makenet(shape s)
{
    seed_random(11);
    auto net = std::make_unique<backpropnet>(s.nin, s.nhidden, s.nout, 0.5, 0.5);
    net->shake(0.1);
    net->setfieldsignal(net->hiddenfield, sigmoid_signal);
    net->setfieldsignal(net->outfield, linear_signal);
    return net;
}

// A pattern file of `patterns` lines of random 0/1 inputs and outputs in
// 0 .. 1 (XOR itself for 2-2-1).
void writedata(const std::string& path, shape s, int patterns)
{
    textfile f;
    openrewrite(f, path);
    f.write("bench patterns");
    f.writeln();
    f.write("0 0 0 0 0 0");
    f.writeln();
    seed_random(5);
    for (int p = 0; p < patterns; ++p) {
        if (s.nin == 2 && s.nout == 1) {
            const int a = p & 1, b = (p >> 1) & 1;
            f.write(format_int(a, 2) + format_int(b, 2) + format_int(a ^ b, 2));
        } else {
            for (int k = 0; k < s.nin; ++k)
                f.write(format_int(random_0_to_999() % 2, 2));
            for (int k = 0; k < s.nout; ++k)
                f.write(format_real(random_0_to_999() / 1000.0, 7, 3));
        }
        f.writeln();
    }
    f.close();
}

// Every weight, to compare two runs.
std::string weightsof(const backpropnet& net)
{
    std::string weights;
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i)
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            weights += format_real(net.weights->get(i, j), 0, 17);
    return weights;
}

// The Train command's work without the window, through the toolkit's own
// training run: read, log, train, answer, weights. Returns the final weights
// for the comparison.
std::string toolkittrain(backpropnet& net, const std::string& data, const std::string& log,
                         std::int32_t maxiterations)
{
    textfile datafile, logfile;
    openread(datafile, data);
    openrewrite(logfile, log);
    std::int16_t n = 0;
    count_pattern_lines(datafile, n);
    net.learnrate = 0.5;
    net.momentum = 0.8;
    trainingsettings settings;
    settings.maxerror = 0.0; // never met: the iterations end the run
    settings.maxiterations = maxiterations;
    trainingwatch watch;
    trainingend end;
    train_and_log(net, datafile, n, checksource{}, settings, logfile, watch, end);
    write_final_weights(logfile, net);
    logfile.close();
    return weightsof(net);
}

// Prepares the window for one Train on data, logging to log.
void setupwindow(neuralnetwindow& w, shape s, const std::string& data, const std::string& log,
                 double maxerror, std::int32_t maxiterations)
{
    session& work = w.session();
    runfiles& files = work.files();
    if (files.logopen() || files.logspecified()) w.closelogfile();
    if (files.dataspecified()) w.closedatafile();
    work.set_network(makenet(s));
    files.use_data_file(data);
    files.use_log_file(log, false);
    trainparams& params = work.trainparams();
    params.learnrate = 0.5;
    params.momentum = 0.8;
    params.maxerror = maxerror;
    params.maxiterations = maxiterations;
}

bool ratiocase(neuralnetwindow& w, const QTemporaryDir& dir, shape s, int patterns,
               std::int32_t maxiterations, int rounds)
{
    const std::string data = dir.filePath("data.dat").toStdString();
    const std::string log = dir.filePath("train.log").toStdString();
    writedata(data, s, patterns);
    double windowbest = 1e30, toolkitbest = 1e30;
    // Alternating which goes first keeps warm caches and clock speed from
    // favouring one side.
    for (int r = 0; r < rounds; ++r) {
        std::string expected;
        const auto bytoolkit = [&] {
            auto net = makenet(s);
            const auto t0 = benchclock::now();
            expected = toolkittrain(*net, data, log, maxiterations);
            toolkitbest = std::min(toolkitbest, seconds(benchclock::now() - t0));
        };
        const auto bywindow = [&] {
            setupwindow(w, s, data, log, 0.0, maxiterations);
            const auto t0 = benchclock::now();
            w.command(menu_id::train);
            windowbest = std::min(windowbest, seconds(benchclock::now() - t0));
        };
        if (r % 2 == 0) {
            bytoolkit();
            bywindow();
        } else {
            bywindow();
            bytoolkit();
        }
        if (weightsof(*w.session().three_layer()) != expected) {
            std::fprintf(stderr, "windowbench: the two runs of %d-%d-%d differ\n", s.nin, s.nhidden,
                         s.nout);
            return false;
        }
    }
    std::printf("shape=%d-%d-%d ratio=%.3f\n", s.nin, s.nhidden, s.nout, windowbest / toolkitbest);
    std::fprintf(stderr, "  (window %.4f s, toolkit %.4f s, best of %d)\n", windowbest, toolkitbest,
                 rounds);
    std::fflush(stdout);
    return true;
}

// Presses and releases the left button over the widget, from any thread.
void postclick(QWidget* button)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button,
                                new QMouseEvent(QEvent::MouseButtonRelease, at, at, Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier));
}

bool stopcase(neuralnetwindow& w, const QTemporaryDir& dir)
{
    const shape s{999, 999, 999};
    const std::string data = dir.filePath("big.dat").toStdString();
    const std::string log = dir.filePath("big.log").toStdString();
    writedata(data, s, 2);
    benchclock::time_point stopped{};
    QObject::connect(&w, &neuralnetwindow::status_shown, &w, [&stopped](const QString& text) {
        if (text == QStringLiteral("Stopped")) stopped = benchclock::now();
    });
    double worst = 0.0, worstidle = 0.0;
    for (int delayms : {150, 260, 370, 480, 590}) {
        setupwindow(w, s, data, log, 0.0, 100000);
        stopped = {};
        std::atomic<benchclock::rep> clicked{0};
        QWidget* stop = w.control(allin_id::stop);
        std::thread clicker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayms));
            clicked = benchclock::now().time_since_epoch().count();
            postclick(stop);
        });
        w.command(menu_id::train);
        const auto idle = benchclock::now();
        clicker.join();
        const benchclock::time_point click{benchclock::duration(clicked.load())};
        if (stopped == benchclock::time_point{}) {
            std::fprintf(stderr, "windowbench: Stop clicked after %d ms was not seen\n", delayms);
            return false;
        }
        worst = std::max(worst, seconds(stopped - click) * 1000.0);
        worstidle = std::max(worstidle, seconds(idle - click) * 1000.0);
    }
    std::printf("stop_ms=%.1f\n", worst);
    std::printf("stop_to_idle_ms=%.1f\n", worstidle);
    return true;
}

// The network tab named on the command line (--pane NAME), or null when
// the name is none of them.
QWidget* chosen_pane(const neuralnetwindow& w, int argc, char* argv[])
{
    std::string_view name = "weights";
    for (int k = 1; k + 1 < argc; ++k)
        if (std::string_view(argv[k]) == "--pane") name = argv[k + 1];
    if (name == "weights") return w.weight_pane();
    if (name == "diagram") return w.diagram_pane();
    if (name == "decision") return w.decision_pane();
    return nullptr;
}

} // namespace

// The cost of a check file as large as the data file: the window's Train
// with one against the same Train without; the two must train alike, since
// the check runs the network without learning.
bool checkcase(neuralnetwindow& w, const QTemporaryDir& dir, shape s, int patterns,
               std::int32_t maxiterations, int rounds)
{
    const std::string data = dir.filePath("data.dat").toStdString();
    const std::string check = dir.filePath("check.dat").toStdString();
    const std::string log = dir.filePath("train.log").toStdString();
    writedata(data, s, patterns);
    writedata(check, s, patterns);
    double plainbest = 1e30, checkbest = 1e30;
    for (int r = 0; r < rounds; ++r) {
        std::string weights[2];
        for (int k = 0; k < 2; ++k) {
            const bool checked = (k + r) % 2 == 1; // alternating which goes first
            setupwindow(w, s, data, log, 0.0, maxiterations);
            if (checked)
                w.session().checkfile().use(check);
            else
                w.session().checkfile().close();
            const auto t0 = benchclock::now();
            w.command(menu_id::train);
            double& best = checked ? checkbest : plainbest;
            best = std::min(best, seconds(benchclock::now() - t0));
            weights[checked ? 1 : 0] = weightsof(*w.session().three_layer());
        }
        if (weights[0] != weights[1]) {
            std::fprintf(stderr, "windowbench: the check file changed the training of %d-%d-%d\n",
                         s.nin, s.nhidden, s.nout);
            return false;
        }
    }
    w.session().checkfile().close();
    std::printf("check shape=%d-%d-%d ratio=%.3f\n", s.nin, s.nhidden, s.nout,
                checkbest / plainbest);
    std::fprintf(stderr, "  (with a check file %.4f s, without %.4f s, best of %d)\n", checkbest,
                 plainbest, rounds);
    std::fflush(stdout);
    return true;
}

int main(int argc, char* argv[])
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    init_toolkit();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    neuralnetwindow window(std::make_unique<silentprompts>());
    QWidget* pane = chosen_pane(window, argc, argv);
    if (!pane) {
        std::fprintf(stderr, "usage: windowbench [--pane weights|diagram|decision]\n");
        return 2;
    }
    window.network_pane()->setCurrentWidget(pane);
    window.show();
    QCoreApplication::processEvents();
    std::printf("pane=%s\n",
                qPrintable(window.network_pane()->tabText(window.network_pane()->currentIndex())));

    bool ok = ratiocase(window, dir, {2, 2, 1}, 4, 200000, 9);
    ok = ok && ratiocase(window, dir, {100, 100, 10}, 10, 300, 9);
    ok = ok && stopcase(window, dir);
    ok = ok && checkcase(window, dir, {2, 2, 1}, 4, 200000, 5);
    ok = ok && checkcase(window, dir, {100, 100, 10}, 10, 300, 5);
    window.closelogfile();
    window.session().set_changed(false);
    return ok ? 0 : 1;
}
