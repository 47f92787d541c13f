/*
 * Measures a network on check patterns. The constructor decides once whether the desired outputs
 * are one-of-N classes. evaluate runs each pattern forward and sums absolute and squared errors.
 * For classes, it also counts the patterns whose largest output lands on the desired 1.
 */
#include "training/checkset.hpp"

#include <cmath>

#include "backprop/feedforward.hpp"

namespace {

// Whether each row of m is a single 1 among 0s.
bool one_of_n(const dynamat& m)
{
    if (m.ncols() < 2) return false;
    for (std::int16_t i = 1; i <= m.nrows(); ++i) {
        int ones = 0;
        for (std::int16_t j = 1; j <= m.ncols(); ++j) {
            const double v = m.get(i, j);
            if (v == 1.0)
                ++ones;
            else if (v != 0.0)
                return false;
        }
        if (ones != 1) return false;
    }
    return true;
}

// The first largest of the outputs, 0-based.
int chosen_output(const feedforward& net)
{
    int best = 0;
    // Strict > keeps the first of tied outputs: for outputs 0.3, 0.7, 0.7 it chooses index 1.
    for (int j = 1; j < net.output_count(); ++j)
        if (net.output_value(j) > net.output_value(best)) best = j;
    return best;
}

} // namespace

checkset::checkset(patternset patterns) : patterns_(std::move(patterns))
{
    classes_ = patterns_.desired && one_of_n(*patterns_.desired);
}

checkfigures checkset::evaluate(feedforward& net) const
{
    checkfigures f;
    // With no patterns every figure stays 0 and right stays empty, so mse never divides by zero.
    if (count() == 0) return f;
    const dynamat& inputs = *patterns_.inputs;
    const dynamat& desired = *patterns_.desired;
    const std::int16_t count = inputs.nrows();
    const std::int16_t noutput = desired.ncols();
    double squares = 0.0;
    std::int32_t right = 0;
    for (std::int16_t i = 1; i <= count; ++i) {
        net.run(inputs.row(i));
        for (std::int16_t j = 1; j <= noutput; ++j) {
            // Output values are 0-based and matrix columns 1-based, hence j - 1.
            const double e = desired.get(i, j) - net.output_value(j - 1);
            f.summed += std::fabs(e);
            squares += e * e;
        }
        // chosen_output is 0-based, so + 1 gives the desired column to test for its 1.
        if (classes_ && desired.get(i, static_cast<std::int16_t>(chosen_output(net) + 1)) == 1.0)
            ++right;
    }
    f.mse = squares / (double(count) * double(noutput));
    if (classes_) f.right = double(right) / double(count);
    return f;
}
