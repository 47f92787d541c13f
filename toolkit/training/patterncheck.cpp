#include "training/patterncheck.hpp"

#include "textfiles/numformat.hpp"
#include "textfiles/patternread.hpp"
#include "training/patternlines.hpp"
#include "training/runerrors.hpp"

patterncheck count_pattern_lines(textfile& f, std::int16_t& count)
{
    // The title line and the parameter line come before the patterns.
    take_run_error();
    f.readln();
    f.readln();
    count = countlines(f); // reopens the file at its first line
    f.readln();
    f.readln();
    if (take_run_error() != 0) return patterncheck::unreadable();
    if (count == 0) return patterncheck::refused("It holds no patterns.");
    if (count > max_pattern_lines)
        return patterncheck::refused("It holds more than " + format_int(max_pattern_lines, 0) +
                                     " patterns.");
    return patterncheck::usable();
}

patterncheck check_pattern_shape(const std::string& path, int patterns, int ninput, int noutput,
                                 bool training, const longerlines& use_longer)
{
    const int needed = training ? ninput + noutput : ninput;
    const auto shape = measure_patterns(path, patterns, needed, ninput + noutput);
    if (!shape) return patterncheck::unreadable();
    if (auto refusal = shape_refusal(*shape, ninput, noutput, training))
        return patterncheck::refused(std::move(*refusal));
    if (shape->longline != 0 && !use_longer(longer_lines_question(*shape, path, ninput, noutput)))
        return patterncheck::declined(longer_lines_refusal(*shape, ninput, noutput));
    return patterncheck::usable();
}
