// windowbench: what the window costs a training run.
//
// Each case trains the same network on the same patterns (same seed, rate,
// momentum, epochs, check file and log) once through gnat3's Train command
// and once through the toolkit's own training run, which steps as the
// window does. Rounds pair the two: a one-epoch run of each, then an N-epoch
// run of each, the order alternating from round to round. A case's line
// gives
//   ratio=     the window's time per epoch over the toolkit's: the N-epoch
//              runs less the one-epoch runs, so that reading and logging
//              cancel; the median over the rounds;
//   fixed_ms=  what a Train costs over the toolkit's at one epoch (showing
//              the results, the panes, the controls); the median.
// The window's final weights must equal the toolkit's in every run, else
// the bench fails.
//
// The stop case trains a 999-999-999 network while another thread clicks
// Stop at chosen moments: stop_ms= is the worst time from a click to
// "Stopped", stop_to_idle_ms= to the end of the command, which then still
// logs the final weights (2998 x 2998 numbers).
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "backprop/feedforward.hpp"
#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/ids.hpp"
#include "panes/confusionview.hpp"
#include "panes/decisionmapview.hpp"
#include "panes/netdiagramview.hpp"
#include "panes/resultsview.hpp"
#include "panes/weightview.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternintake.hpp"
#include "textfiles/textopen.hpp"
#include "training/checkload.hpp"
#include "training/newnetwork.hpp"
#include "training/patterncheck.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"
#include "window/neuralnetwindow.hpp"

namespace {

using benchclock = std::chrono::steady_clock;

double seconds(benchclock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr std::string_view usage =
    "usage: windowbench [--case xor|wide|digits|stop]... [--check FILE|auto]\n"
    "                   [--pane weights|diagram|decision] [--results results|confusion]\n"
    "                   [--epochs N] [--rounds N]\n"
    "\n"
    "Trains the same network through gnat3's Train command and through the\n"
    "toolkit alone, and prints for each case the window's time per epoch over\n"
    "the toolkit's (ratio=, paired rounds, median) and what a Train costs over\n"
    "the toolkit's at one epoch (fixed_ms=). Fails when the two runs' final\n"
    "weights differ.\n"
    "\n"
    "  --case NAME     xor: 2-2-1 on XOR (sigmoid, linear; 0.5, 0.8), 100000 epochs;\n"
    "                  wide: 100-100-10 on 10 random patterns, 2000 epochs;\n"
    "                  digits: 64-30-10 on examples/digits-train.dat (sigmoid,\n"
    "                  sigmoid; 0.1, 0.8), 200 epochs;\n"
    "                  stop: how fast Stop ends a 999-999-999 run.\n"
    "                  May be given more than once; all four by default.\n"
    "  --check FILE    every run checks the network on FILE after each epoch;\n"
    "                  auto: digits-test.dat for digits, patterns drawn as the\n"
    "                  data's for xor and wide\n"
    "  --pane NAME     the network tab in front: weights (default), diagram, decision\n"
    "  --results NAME  the results tab in front: results (default), confusion\n"
    "  --epochs N      epochs of the long runs, for every case\n"
    "  --rounds N      paired rounds per case (default 5)\n";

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

struct options {
    std::vector<std::string> cases;
    std::string check; // a file, "auto" or none
    std::string pane = "weights";
    std::string results = "results";
    std::int32_t epochs = 0; // 0: each case's own
    int rounds = 5;
};

bool positive(const char* text, std::int32_t& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 100000) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// The options, or none after a usage message (help: exit code 0).
std::optional<options> read_options(int argc, char* argv[], int& exitcode)
{
    options o;
    exitcode = 2;
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "--help" || a == "-h") {
            std::fputs(usage.data(), stdout);
            exitcode = 0;
            return std::nullopt;
        }
        if (k + 1 >= argc) {
            std::fprintf(stderr, "windowbench: %s wants a value\n%s", argv[k], usage.data());
            return std::nullopt;
        }
        const std::string v = argv[++k];
        std::int32_t n = 0;
        const auto among = [&v](std::initializer_list<std::string_view> names) {
            return std::find(names.begin(), names.end(), v) != names.end();
        };
        if (a == "--case" && among({"xor", "wide", "digits", "stop"}))
            o.cases.push_back(v);
        else if (a == "--check")
            o.check = v;
        else if (a == "--pane" && among({"weights", "diagram", "decision"}))
            o.pane = v;
        else if (a == "--results" && among({"results", "confusion"}))
            o.results = v;
        else if (a == "--epochs" && positive(v.c_str(), n))
            o.epochs = n;
        else if (a == "--rounds" && positive(v.c_str(), n))
            o.rounds = n;
        else {
            std::fprintf(stderr, "windowbench: %s %s is not understood\n%s", argv[k - 1],
                         v.c_str(), usage.data());
            return std::nullopt;
        }
    }
    if (o.cases.empty()) o.cases = {"xor", "wide", "digits", "stop"};
    return o;
}

// A case: the network as New builds it from a seed, and its training.
struct benchcase {
    std::string name;
    std::vector<std::int16_t> sizes;
    std::vector<std::uint8_t> transfers;
    double learnrate, momentum;
    std::int32_t epochs;
    std::string data;  // the training patterns
    std::string check; // the check patterns, or none
};

std::unique_ptr<feedforward> makenet(const benchcase& c)
{
    seed_random(11);
    return make_new_network(c.sizes, c.transfers);
}

// A pattern file of `patterns` lines of random 0/1 inputs and outputs in
// 0 .. 1 (XOR itself for 2-2-1), drawn from seed.
void writedata(const std::string& path, int nin, int nout, int patterns, std::uint64_t seed)
{
    textfile f;
    openrewrite(f, path);
    f.write("bench patterns");
    f.writeln();
    f.write("0 0 0 0 0 0");
    f.writeln();
    seed_random(seed);
    for (int p = 0; p < patterns; ++p) {
        if (nin == 2 && nout == 1) {
            const int a = p & 1, b = (p >> 1) & 1;
            f.write(format_int(a, 2) + format_int(b, 2) + format_int(a ^ b, 2));
        } else {
            for (int k = 0; k < nin; ++k)
                f.write(format_int(random_0_to_999() % 2, 2));
            for (int k = 0; k < nout; ++k)
                f.write(format_real(random_0_to_999() / 1000.0, 7, 3));
        }
        f.writeln();
    }
    f.close();
}

// Every weight, to compare two runs.
std::string weightsof(const feedforward& net)
{
    std::string weights;
    for (int gap = 0; gap + 1 < net.layer_count(); ++gap)
        for (int from = 0; from <= net.layer_size(gap); ++from)
            for (int to = 0; to < net.layer_size(gap + 1); ++to)
                weights += format_real(net.weight_at(gap, from, to), 0, 17) + ' ';
    return weights;
}

// The check patterns of path for net, or none when there are none.
std::unique_ptr<checkset> readcheck(const std::string& path, const feedforward& net)
{
    if (path.empty()) return nullptr;
    textfile file;
    openread(file, path);
    checkload loaded = load_checkset(file, path, net.input_count(), net.output_count(),
                                     [](const std::string&) { return false; });
    file.close();
    if (!loaded.set) std::fprintf(stderr, "windowbench: %s is refused\n", path.c_str());
    return std::move(loaded.set);
}

// The Train command's work without the window, through the toolkit's own
// training run: read, log, train, answer, weights. Returns the final weights
// for the comparison.
std::string toolkittrain(const benchcase& c, const std::string& log, std::int32_t epochs)
{
    std::unique_ptr<feedforward> net = makenet(c);
    const std::unique_ptr<checkset> check = readcheck(c.check, *net);
    textfile datafile, logfile;
    openread(datafile, c.data);
    openrewrite(logfile, log);
    std::int16_t n = 0;
    count_pattern_lines(datafile, n);
    // Every face looks at the patterns' shape before the log is touched.
    if (!check_pattern_shape(c.data, n, net->input_count(), net->output_count(), true,
                             [](const std::string&) { return false; })
             .ok())
        std::fprintf(stderr, "windowbench: %s is refused\n", c.data.c_str());
    net->learnrate = c.learnrate;
    net->momentum = c.momentum;
    trainingsettings settings;
    settings.maxerror = 0.0;             // never met: the epochs end the run
    settings.maxiterations = epochs - 1; // the run ends after the epoch past it
    trainingwatch watch;
    trainingend end;
    train_and_log(*net, datafile, n, checksource{check.get(), c.check}, settings, logfile,
                  watch, end);
    write_final_weights(logfile, *net);
    logfile.close();
    datafile.close();
    return weightsof(*net);
}

// The same through the window's Train; returns the final weights.
std::string windowtrain(neuralnetwindow& w, const benchcase& c, const std::string& log,
                        std::int32_t epochs, double& took)
{
    session& work = w.session();
    runfiles& files = work.files();
    if (files.logopen() || files.logspecified()) w.closelogfile();
    if (files.dataspecified()) w.closedatafile();
    // A new network, as New makes one: its curve starts afresh.
    work.set_network(makenet(c));
    work.curve().clear();
    files.use_data_file(c.data);
    files.use_log_file(log, false);
    if (c.check.empty())
        work.checkfile().close();
    else
        work.checkfile().use(c.check);
    trainparams& params = work.trainparams();
    params.learnrate = c.learnrate;
    params.momentum = c.momentum;
    params.maxerror = 0.0;
    params.maxiterations = epochs - 1;
    const auto t0 = benchclock::now();
    w.command(menu_id::train);
    // What the command left to draw (the results, the panes) is part of it.
    QCoreApplication::processEvents();
    took = seconds(benchclock::now() - t0);
    return work.network() ? weightsof(*work.network()) : std::string();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

bool ratiocase(neuralnetwindow& w, const QTemporaryDir& dir, const benchcase& c, int rounds)
{
    const std::string log = dir.filePath("train.log").toStdString();
    std::vector<double> ratios, fixed;
    for (int r = 0; r < rounds; ++r) {
        std::array<double, 2> windowtime{}, toolkittime{};
        for (int k = 0; k < 2; ++k) {
            const std::int32_t epochs = k == 0 ? 1 : c.epochs;
            std::string bywindow, bytoolkit;
            // Alternating which goes first keeps warm caches and clock speed
            // from favouring one side.
            for (int side = 0; side < 2; ++side) {
                if ((side + r) % 2 == 0) {
                    const auto t0 = benchclock::now();
                    bytoolkit = toolkittrain(c, log, epochs);
                    toolkittime[k] = seconds(benchclock::now() - t0);
                } else {
                    bywindow = windowtrain(w, c, log, epochs, windowtime[k]);
                }
            }
            if (bywindow != bytoolkit) {
                std::fprintf(stderr, "windowbench: the window's weights after %d epochs of %s "
                                     "differ from the toolkit's\n",
                             epochs, c.name.c_str());
                return false;
            }
        }
        ratios.push_back((windowtime[1] - windowtime[0]) / (toolkittime[1] - toolkittime[0]));
        fixed.push_back((windowtime[0] - toolkittime[0]) * 1000.0);
        std::fprintf(stderr,
                     "  %s round %d: window %.4f s / %.4f s, toolkit %.4f s / %.4f s "
                     "(%d epochs / 1)\n",
                     c.name.c_str(), r + 1, windowtime[1], windowtime[0], toolkittime[1],
                     toolkittime[0], c.epochs);
    }
    std::string shape;
    for (std::int16_t size : c.sizes) {
        if (!shape.empty()) shape += '-';
        shape += std::to_string(size);
    }
    std::printf("case=%s shape=%s epochs=%d check=%s ratio=%.3f fixed_ms=%.1f\n", c.name.c_str(),
                shape.c_str(), c.epochs, c.check.empty() ? "none" : c.check.c_str(),
                median(ratios), median(fixed));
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
    benchcase c{"stop", {999, 999, 999}, {sigmoid_signal, linear_signal}, 0.5, 0.8, 100000,
                dir.filePath("big.dat").toStdString(), {}};
    const std::string log = dir.filePath("big.log").toStdString();
    writedata(c.data, 999, 999, 2, 5);
    benchclock::time_point stopped{};
    const QMetaObject::Connection seen =
        QObject::connect(&w, &neuralnetwindow::status_shown, &w, [&stopped](const QString& text) {
            if (text == QStringLiteral("Stopped")) stopped = benchclock::now();
        });
    double worst = 0.0, worstidle = 0.0;
    bool ok = true;
    for (int delayms : {150, 260, 370, 480, 590}) {
        stopped = {};
        std::atomic<benchclock::rep> clicked{0};
        QWidget* stop = w.control(allin_id::stop);
        std::thread clicker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayms));
            clicked = benchclock::now().time_since_epoch().count();
            postclick(stop);
        });
        double took = 0;
        windowtrain(w, c, log, c.epochs, took);
        const auto idle = benchclock::now();
        clicker.join();
        const benchclock::time_point click{benchclock::duration(clicked.load())};
        if (stopped == benchclock::time_point{}) {
            std::fprintf(stderr, "windowbench: Stop clicked after %d ms was not seen\n", delayms);
            ok = false;
            break;
        }
        worst = std::max(worst, seconds(stopped - click) * 1000.0);
        worstidle = std::max(worstidle, seconds(idle - click) * 1000.0);
    }
    QObject::disconnect(seen);
    if (!ok) return false;
    std::printf("case=stop stop_ms=%.1f stop_to_idle_ms=%.1f\n", worst, worstidle);
    std::fflush(stdout);
    return true;
}

// The case of that name, its patterns written into dir where they are drawn.
benchcase make_case(const std::string& name, const options& o, const QTemporaryDir& dir)
{
    const std::string examples = WINDOWBENCH_EXAMPLES;
    benchcase c;
    if (name == "digits") {
        c = {name, {64, 30, 10}, {sigmoid_signal, sigmoid_signal}, 0.1, 0.8, 200,
             examples + "/digits-train.dat", {}};
        if (o.check == "auto") c.check = examples + "/digits-test.dat";
    } else {
        const bool xor_ = name == "xor";
        c = {name, xor_ ? std::vector<std::int16_t>{2, 2, 1} : std::vector<std::int16_t>{100, 100, 10},
             {sigmoid_signal, linear_signal}, 0.5, 0.8, xor_ ? 100000 : 2000,
             dir.filePath(QString::fromStdString(name + ".dat")).toStdString(), {}};
        const int patterns = xor_ ? 4 : 10;
        writedata(c.data, c.sizes.front(), c.sizes.back(), patterns, 5);
        if (o.check == "auto") {
            c.check = dir.filePath(QString::fromStdString(name + "-check.dat")).toStdString();
            writedata(c.check, c.sizes.front(), c.sizes.back(), patterns, 6);
        }
    }
    if (!o.check.empty() && o.check != "auto") c.check = o.check;
    if (o.epochs > 0) c.epochs = o.epochs;
    if (c.epochs < 2) c.epochs = 2; // the long run must be longer than the short one
    return c;
}

} // namespace

int main(int argc, char* argv[])
{
    int exitcode = 0;
    const std::optional<options> o = read_options(argc, argv, exitcode);
    if (!o) return exitcode;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    init_toolkit();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    neuralnetwindow window(std::make_unique<silentprompts>());
    QWidget* pane = o->pane == "diagram"    ? static_cast<QWidget*>(window.diagram_pane())
                    : o->pane == "decision" ? static_cast<QWidget*>(window.decision_pane())
                                            : static_cast<QWidget*>(window.weight_pane());
    window.network_pane()->setCurrentWidget(pane);
    QWidget* results = o->results == "confusion"
                           ? static_cast<QWidget*>(window.confusion_pane())
                           : static_cast<QWidget*>(window.results_pane());
    window.results_tabs()->setCurrentWidget(results);
    window.show();
    QCoreApplication::processEvents();
    std::printf("pane=%s results=%s\n", o->pane.c_str(), o->results.c_str());
    bool ok = true;
    for (const std::string& name : o->cases) {
        if (!ok) break;
        if (name == "stop")
            ok = stopcase(window, dir);
        else
            ok = ratiocase(window, dir, make_case(name, *o, dir), o->rounds);
    }
    window.closelogfile();
    window.session().set_changed(false);
    return ok ? 0 : 1;
}
