#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "session/runfiles.hpp"
#include "training/checkset.hpp"
#include "training/patterncheck.hpp"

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

    // How a load came out: read, refused (why, for the user) or declined by
    // the user at the question about longer lines.
    struct loadresult {
        bool declined = false;
        stepresult step = stepresult::done();
    };
    // Reads the patterns for a network of ninput inputs and noutput outputs,
    // refusing a file that cannot serve it as the data file is refused; lines
    // longer than the network takes are used in part only when use_longer
    // agrees.
    loadresult load(int ninput, int noutput, const longerlines& use_longer);
    bool loaded() const { return set_ != nullptr; }
    std::int16_t patterns() const { return set_ ? set_->count() : 0; }
    const checkset* set() const { return set_.get(); }
    void drop_patterns() { set_.reset(); }

private:
    std::string name_;
    std::unique_ptr<checkset> set_;
};
