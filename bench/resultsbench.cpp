// resultsbench: what the results pane costs a Train or Run.
//
// The pane, shown at a window's size, gets the results of the digits
// (examples/digits-train.dat: 1198 patterns, 64 inputs, 10 classes) and
// then 16380 rows (the digits over and over); each line printed is the best
// of several rounds in milliseconds: show_results with the layout and the
// first paint that follow it (and, apart, the best of those alone), a click on the Error header's sort, and
// "Only wrong" ticked and unticked. The outputs are made up from the
// desired classes, about one pattern in eight chosen wrong: the pane's cost
// does not depend on what a network answered.
//
// Usage: resultsbench [examples folder [picture.png]]; the picture, where
// named, is the pane as it shows the digits, to compare its look between
// versions. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "panes/resultsview.hpp"
#include "session/decisionmap.hpp"
#include "training/patternlines.hpp"

namespace {

using benchclock = std::chrono::steady_clock;

// The best of `rounds` runs of `work`, in milliseconds.
double best_ms(int rounds, const std::function<void()>& work)
{
    double best = 1e300;
    for (int k = 0; k < rounds; ++k) {
        const auto start = benchclock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(benchclock::now() - start)
                                  .count());
    }
    return best;
}

// Outputs a sigmoid network might give: near the desired class, and now and
// then a wrong class a little larger.
resultstable answered(const std::vector<resultstable::row>& patterns, std::size_t count,
                      const std::vector<std::string>& names)
{
    resultstable t;
    for (std::size_t i = 0; i < count; ++i) {
        resultstable::row r = patterns[i % patterns.size()];
        r.outputs.resize(r.desired.size());
        for (std::size_t k = 0; k < r.outputs.size(); ++k) {
            const double wobble = double((i * 7919 + k * 104729) % 1000) / 10000.0;
            r.outputs[k] = r.desired[k] * 0.8 + 0.05 + wobble;
        }
        if (i % 8 == 3 && r.outputs.size() > 1) r.outputs[(i / 8) % r.outputs.size()] = 0.97;
        t.add(std::move(r));
    }
    t.set_class_names(names);
    return t;
}

void measure(resultsview& view, const char* what, const resultstable& results)
{
    double painted = 1e300;
    const double shown = best_ms(5, [&] {
        view.show_results(QStringLiteral("Train on digits-train.dat"), results);
        painted = std::min(painted, best_ms(1, [] { QCoreApplication::processEvents(); }));
    });
    QTableView* table = view.table();
    int error = -1;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Error"))
            error = c;
    Qt::SortOrder order = Qt::AscendingOrder;
    const double sorted = best_ms(5, [&] {
        table->sortByColumn(error, order); // what a click on the header does
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        QCoreApplication::processEvents();
    });
    const double filtered = best_ms(5, [&] {
        view.only_wrong()->setChecked(true);
        QCoreApplication::processEvents();
        view.only_wrong()->setChecked(false);
        QCoreApplication::processEvents();
    });
    std::printf("%-24s show %7.2f ms (layout and paint %6.2f)   sort by Error %7.2f ms   "
                "Only wrong on+off %7.2f ms\n",
                what, shown, painted, sorted, filtered);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : "examples";
    const std::string digits = folder + "/digits-train.dat";
    const std::vector<resultstable::row> patterns = read_patterns(digits, 64, 10);
    if (patterns.empty()) {
        std::fprintf(stderr, "resultsbench: cannot read %s\n", digits.c_str());
        return EXIT_FAILURE;
    }
    const std::vector<std::string> names = read_class_names(digits, 10).value_or(
        std::vector<std::string>{});

    resultsview view;
    view.resize(1240, 300); // the pane's room in a 1280 x 720 window
    view.show();
    QCoreApplication::processEvents();

    const resultstable digitsresults = answered(patterns, patterns.size(), names);
    measure(view, "digits (1198 patterns)", digitsresults);
    measure(view, "16380 patterns", answered(patterns, 16380, names));
    if (argc > 2) {
        view.show_results(QStringLiteral("Train on digits-train.dat"), digitsresults);
        QCoreApplication::processEvents();
        if (!view.grab().save(QString::fromLocal8Bit(argv[2]))) return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
