/*
 * Reads a check pattern file once into input and desired-output matrices and scores a network on
 * them without learning. Each line is read as one row, then split at ninput; evaluate runs each
 * row, sums absolute and squared errors, and counts right classifications when every desired row
 * is one-of-N.
 */
#include "checkfile.hpp"

#include <cmath>
#include <new>

#include "backprop/backpropnet.hpp"
#include "patternlines.hpp"
#include "runerrors.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/textopen.hpp"

namespace {

// Whether each row of m is a single 1 among 0s.
bool one_of_n(const dynamat& m)
{
    // Fewer than two columns leave no choice among classes, so a single output never counts as
    // one-of-N.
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
std::size_t chosen_output(const neuronfield& outputs)
{
    // Ties keep the earlier index, so outputs 0.9, 0.9, 0.2 choose 0.
    std::size_t best = 0;
    for (std::size_t j = 1; j < static_cast<std::size_t>(outputs.count()); ++j)
        if (outputs.at(static_cast<std::int16_t>(j))->output >
            outputs.at(static_cast<std::int16_t>(best))->output)
            best = j;
    return best;
}

} // namespace

stepresult checkfile::load(int ninput, int noutput, const longerlines& use_longer, bool& declined)
{
    declined = false;
    drop_patterns();
    const std::string heading = "Error reading the check file " + name_ + " !";
    textfile file;
    if (openread(file, name_) != 0) {
        ioresult();
        return stepresult::failed("Could not open the check file " + name_);
    }
    const auto close = [&file] {
        file.close();
        ioresult(); // a file read from has nothing to lose on closing
    };
    std::int16_t count = 0;
    auto why = count_pattern_lines(file, count);
    // Shape is checked only when counting succeeded; a declined use of longer lines ends the load
    // as done with nothing read, and any other problem refuses the file.
    if (!why) why = pattern_shape_problem(name_, count, ninput, noutput, true, use_longer, declined);
    if (why || declined) {
        close();
        return declined ? stepresult::done() : pattern_file_refused(heading, *why);
    }
    std::unique_ptr<dynamat> io;
    try {
        // One matrix holds the whole line, inputs then outputs, as the file lays them out; all
        // three are dropped together if any allocation fails.
        io = std::make_unique<dynamat>(count, static_cast<std::int16_t>(ninput + noutput));
        inputs_ = std::make_unique<dynamat>(count, static_cast<std::int16_t>(ninput));
        desired_ = std::make_unique<dynamat>(count, static_cast<std::int16_t>(noutput));
    } catch (const std::bad_alloc&) {
        drop_patterns();
        close();
        return stepresult::failed("Insufficient memory");
    }
    const std::int16_t read = readmatrix(file, *io);
    close();
    // A pending run error counts as a failed read even when readmatrix returned 0.
    if (read != 0 || take_run_error() != 0) {
        drop_patterns();
        return pattern_file_refused(heading, "");
    }
    for (std::int16_t i = 1; i <= count; ++i) {
        for (std::int16_t j = 1; j <= ninput; ++j)
            inputs_->put(i, j, io->get(i, j));
        for (std::int16_t j = 1; j <= noutput; ++j)
            desired_->put(i, j, io->get(i, static_cast<std::int16_t>(ninput + j)));
    }
    classes_ = one_of_n(*desired_);
    return stepresult::done();
}

checkfigures checkfile::evaluate(backpropnet& net) const
{
    checkfigures f;
    if (!inputs_) return f;
    const neuronfield& outputs = *net.outfield;
    const std::int16_t count = inputs_->nrows();
    const std::int16_t noutput = desired_->ncols();
    double squares = 0.0;
    std::int32_t right = 0;
    for (std::int16_t i = 1; i <= count; ++i) {
        net.run(inputs_->row(i));
        for (std::int16_t j = 1; j <= noutput; ++j) {
            const double e = desired_->get(i, j) - outputs.at(static_cast<std::int16_t>(j - 1))->output;
            f.summed += std::fabs(e);
            squares += e * e;
        }
        // A pattern is right when the desired 1 sits at the chosen output; chosen_output is
        // 0-based while desired columns are 1-based.
        if (classes_ && desired_->get(i, static_cast<std::int16_t>(chosen_output(outputs) + 1)) == 1.0)
            ++right;
    }
    // The mean is over every output of every pattern: 10 patterns of 3 outputs divide the squares
    // by 30.
    f.mse = squares / (double(count) * double(noutput));
    if (classes_) f.right = double(right) / double(count);
    return f;
}
