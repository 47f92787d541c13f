#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A pattern file's lines read as text, for what the toolkit's reader does not
// tell: how many numbers each pattern line holds, and the desired outputs for
// the results. The rows are the lines the reader takes, one per pattern after
// the title and parameter lines.

// The first pattern lines that hold too few or too many numbers for a
// network (lines numbered from 1 as in an editor; 0 when there is none).
struct patternshape {
    std::int32_t shortline = 0; // fewer numbers than needed
    int shortcount = 0;         // the numbers on it
    std::int32_t longline = 0;  // more numbers than the network takes
    int longcount = 0;
    std::int32_t badline = 0; // a token that is not a number, among those taken
    std::string badtoken;
    std::int32_t toolong = 0; // a line longer than any pattern line (measured no further)
};

// Measures the first `patterns` pattern lines of the file at path against
// `needed` numbers at least and `most` at most, reading a line at a time; none
// when the file cannot be read.
std::optional<patternshape> measure_patterns(const std::string& path, int patterns, int needed,
                                             int most);

// Why pattern lines of this shape cannot serve a network of ninput inputs
// and noutput outputs ("Line 4 holds 2 numbers; the network needs 3 (2
// inputs and 1 output)."); none when they can. Training needs the inputs and
// outputs on every line, each a number; Run needs the inputs and reads a
// token that is no number as the reader does.
std::optional<std::string> shape_refusal(const patternshape& shape, int ninput, int noutput,
                                         bool training);
// The question for lines longer than the network takes, naming the first.
std::string longer_lines_question(const patternshape& shape, const std::string& path, int ninput,
                                  int noutput);
// The same said of lines nobody is asked about ("Line 5 holds 4 numbers; the
// network takes 3 (2 inputs and 1 output).").
std::string longer_lines_refusal(const patternshape& shape, int ninput, int noutput);

// The desired outputs of a pattern file (columns ninput + 1 .. ninput +
// noutput of each pattern line), when every one of the first `patterns`
// lines holds them all; none otherwise. Numbers read without locale.
std::optional<std::vector<std::vector<double>>>
read_desired_outputs(const std::string& path, int ninput, int noutput, int patterns);

// The class names that line 2 of a pattern file may carry after its six
// numbers: the word "classes:" followed by one name per output, separated by
// blanks ("150 0.3 0.8 1.0 10 2000 classes: setosa versicolor virginica").
// Both programs ignore the rest of line 2, so the names change nothing they
// read. The names end at a "scaling:" token (an imported table's encoding
// follows it); a name holding a blank or '%' is written with %XX and read
// back decoded. None when there are no names, when the file cannot be read, or when
// the names are not exactly noutput: numbers are then shown instead.
std::optional<std::vector<std::string>> read_class_names(const std::string& path, int noutput);

// The words of a line: runs of characters other than blanks, tabs and other
// control characters, as the toolkit's reader separates numbers.
std::vector<std::string_view> line_tokens(std::string_view line);

// Line 2 of a pattern file, read a line at a time; none when the file cannot
// be read or has no second line.
std::optional<std::string> read_second_line(const std::string& path);
