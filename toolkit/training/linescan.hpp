#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Reads a pattern file's lines one at a time, holding no more than one line:
// a file of gigabytes without a line end must neither exhaust memory nor
// hold the program for long. Lines end in CR LF, CR or LF; the text ends at
// a Ctrl-Z or at the end of the file, as the toolkit's reader has it.

// No pattern line of the largest network (999 inputs and 999 outputs, each
// number written with every digit) comes near this.
inline constexpr std::size_t max_pattern_line_length = std::size_t{1} << 20;

struct linescan {
    enum class outcome {
        done,       // every line was taken, or the taker stopped
        unreadable, // not a regular file, or a read failed
        toolong,    // line `line` is longer than max_pattern_line_length
    };
    outcome result = outcome::done;
    std::int32_t line = 0; // the line too long (1-based)
};

// Gives take each line (1-based number, text without its line end) until
// take returns false or the text ends. Only a regular file is read, and it is
// opened so that nothing can block.
linescan scan_lines(const std::string& path,
                    const std::function<bool(std::int32_t number, std::string_view line)>& take);

// "Line 3 of data.dat is longer than 1048576 characters; no pattern line is."
std::string too_long_line(const std::string& path, std::int32_t line);
