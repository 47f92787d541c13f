#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "textfiles/textfile.hpp"

// What a look at a pattern file came to before its patterns are read: they
// can be used, the file could not be read, its patterns cannot serve the
// network (and why), or the user declined lines longer than the network takes.
class patterncheck {
public:
    enum class outcome { usable, unreadable, refused, declined };

    static patterncheck usable() { return patterncheck(outcome::usable, {}); }
    static patterncheck unreadable() { return patterncheck(outcome::unreadable, {}); }
    static patterncheck refused(std::string why) { return patterncheck(outcome::refused, std::move(why)); }
    static patterncheck declined(std::string why = {})
    {
        return patterncheck(outcome::declined, std::move(why));
    }

    outcome result() const { return result_; }
    bool ok() const { return result_ == outcome::usable; }
    // Why the patterns were refused ("It holds no patterns.") or, for lines
    // longer than the network takes, which line is the first; empty otherwise.
    const std::string& why() const { return why_; }

private:
    patterncheck(outcome result, std::string why) : result_(result), why_(std::move(why)) {}
    outcome result_;
    std::string why_;
};

// Counts the pattern lines of f, an open file, reading its lines afresh by
// its name, and leaves it at its first pattern: some and not more than a
// matrix holds, or refused (none, too many, or a line longer than any
// pattern line).
patterncheck count_pattern_lines(textfile& f, std::int16_t& count);

// Asked when pattern lines hold more numbers than the network takes: true to
// use the first ones of every line.
using longerlines = std::function<bool(const std::string& question)>;

// The first `patterns` pattern lines of the file at path against a network
// of ninput inputs and noutput outputs, for Train (training: inputs and
// outputs on every line, each a number) or Run (the inputs; a token that is
// no number is read as the reader does). Longer lines are used in part only
// when use_longer agrees.
patterncheck check_pattern_shape(const std::string& path, int patterns, int ninput, int noutput,
                                 bool training, const longerlines& use_longer);
