#include "training/patterncheck.hpp"

#include <algorithm>

#include "textfiles/numformat.hpp"
#include "textfiles/patternread.hpp"
#include "training/linescan.hpp"
#include "training/patternlines.hpp"
#include "training/runerrors.hpp"

patterncheck count_pattern_lines(textfile& f, std::int16_t& count)
{
    // The lines the reader counts: after the title and the parameter line,
    // each line that holds more than separators. The count stops one past
    // the most a matrix holds, and a line longer than any pattern line stops
    // it too, so that a huge file is refused at once.
    count = 0;
    std::int32_t counted = 0;
    const linescan scan = scan_lines(f.name(), [&counted](std::int32_t line, std::string_view text) {
        if (line > 2 && std::any_of(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) > ' ';
            }))
            ++counted;
        return counted <= max_pattern_lines;
    });
    if (scan.result == linescan::outcome::unreadable) return patterncheck::unreadable();
    if (scan.result == linescan::outcome::toolong)
        return patterncheck::refused(too_long_line(f.name(), scan.line));
    // The file stands at its first pattern for the reader.
    take_run_error();
    if (!f.reset()) return patterncheck::unreadable();
    f.readln();
    f.readln();
    if (take_run_error() != 0) return patterncheck::unreadable();
    if (counted == 0) return patterncheck::refused("It holds no patterns.");
    if (counted > max_pattern_lines)
        return patterncheck::refused("It holds more than " + format_int(max_pattern_lines, 0) +
                                     " patterns.");
    count = static_cast<std::int16_t>(counted);
    return patterncheck::usable();
}

patterncheck check_pattern_shape(const std::string& path, int patterns, int ninput, int noutput,
                                 bool training, const longerlines& use_longer)
{
    const int needed = training ? ninput + noutput : ninput;
    const auto shape = measure_patterns(path, patterns, needed, ninput + noutput);
    if (!shape) return patterncheck::unreadable();
    if (shape->toolong != 0) return patterncheck::refused(too_long_line(path, shape->toolong));
    if (auto refusal = shape_refusal(*shape, ninput, noutput, training))
        return patterncheck::refused(std::move(*refusal));
    if (shape->longline != 0 && !use_longer(longer_lines_question(*shape, path, ninput, noutput)))
        return patterncheck::declined(longer_lines_refusal(*shape, ninput, noutput));
    return patterncheck::usable();
}
