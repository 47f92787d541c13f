#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runfiles.hpp"
#include "vectors/dynamat.hpp"

class backpropnet;

// How the network does on the check file's patterns, which it does not
// learn from.
struct checkfigures {
    double summed = 0.0; // sum of |desired - output| over every output of every pattern
    double mse = 0.0;    // mean of (desired - output)^2 over the same
    std::optional<double> right; // share classified right (0..1), for one-of-N outputs
};

// The check file of Train: a pattern file laid out as the data file, run
// through the network without learning after every epoch. Its patterns are
// read once when a Train starts; the file itself is not held open.
class checkfile {
public:
    const std::string& name() const { return name_; }
    bool chosen() const { return !name_.empty(); }
    void use(const std::string& path)
    {
        name_ = path;
        drop_patterns();
    }
    void close()
    {
        name_.clear();
        drop_patterns();
    }

    // Reads the patterns for a network of ninput inputs and noutput outputs,
    // refusing a file that cannot serve it as the data file is refused; lines
    // longer than the network takes are used in part only when use_longer
    // agrees (declined is then set and nothing is read).
    using longerlines = std::function<bool(const std::string& question)>;
    stepresult load(int ninput, int noutput, const longerlines& use_longer, bool& declined);
    bool loaded() const { return inputs_ != nullptr; }
    std::int16_t patterns() const { return inputs_ ? inputs_->nrows() : 0; }
    void drop_patterns()
    {
        inputs_.reset();
        desired_.reset();
    }

    // Runs every pattern through net (which must have the sizes loaded for)
    // and sums the errors, pattern after pattern and output after output.
    // The network's weights and last changes are untouched.
    checkfigures evaluate(backpropnet& net) const;

private:
    std::string name_;
    std::unique_ptr<dynamat> inputs_;
    std::unique_ptr<dynamat> desired_;
    bool classes_ = false; // every desired row a single 1 among 0s, two outputs or more
};
