/*
 * Builds the sentences the results give for the end of a training run and for the check figures.
 * Errors are shown with four decimals, mean squared errors with six and percentages with one, as
 * the header's examples show. describe(trainingend) opens with the cause and adds sentences for
 * the restored best network and for the check file when they apply.
 */
#include "training/trainingend.hpp"

#include "textfiles/numformat.hpp"

namespace {

std::string number(double x) { return format_real(x, 0, 4); }
std::string small_number(double x) { return format_real(x, 0, 6); }
std::string count(std::int32_t n) { return format_int(n, 0); }

// The last epoch's errors as training met them, pattern by pattern before
// each learning step: the trained network's answers afterwards (the
// results) are another figure, and must not seem to contradict them.
std::string errors(double summed, double mse)
{
    return "the error summed while the epoch learnt " + number(summed) + " (mean squared " +
           small_number(mse) + ")";
}

} // namespace

std::string describe(const checkfigures& f)
{
    std::string text = "check error " + number(f.summed) + ", mean squared " + small_number(f.mse);
    // right is a fraction scaled to a percent: 0.975 is shown as "97.5% right".
    if (f.right) text += ", " + format_real(100.0 * *f.right, 0, 1) + "% right";
    return text;
}

std::string describe(const trainingend& end)
{
    const std::string at = "Stopped at epoch " + count(end.epoch) + ": ";
    std::string text;
    // Every stopcause has a case; oneepoch alone does not begin with "Stopped at epoch".
    switch (end.cause) {
    case stopcause::maxerror:
        text = at + errors(end.error, end.mse) + " fell below the maximum error " +
               number(end.maxerror) + ".";
        break;
    case stopcause::iterations:
        text = at + "the iteration limit " + count(end.maxiterations) + " was passed, " +
               errors(end.error, end.mse) + ".";
        break;
    case stopcause::stopped: text = at + "Stop was pressed, " + errors(end.error, end.mse) + "."; break;
    case stopcause::bestcheck:
        // This cause gives no error figures, only the patience count.
        text = at + "the check error had not improved for " + count(end.patience) + " epochs.";
        break;
    case stopcause::oneepoch:
        text = "One epoch trained: " + errors(end.error, end.mse) + ".";
        break;
    }
    // bestepoch stays 0 unless a best check network was restored.
    if (end.bestepoch > 0)
        text += " Best check network kept: epoch " + count(end.bestepoch) + ".";
    // The check figures are those of the network that was kept, restored or last trained.
    if (end.check) text += " Check file: " + describe(*end.check) + ".";
    return text;
}
