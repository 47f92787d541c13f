/*
 * Opens a pattern file for reading and checks it. The path must pass check_readable,
 * count_pattern_lines then counts the patterns into count, and check_pattern_shape compares them
 * with the network's inputs and outputs. The first failure becomes a refusal naming the path.
 */
#include "patternfile.hpp"

#include "filechecks.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"

bool refuse_longer_lines(const std::string& /*question*/) { return false; }

refusal pattern_refusal(const std::string& path, const patterncheck& looked)
{
    // A check with no reason falls back to a generic "cannot be read".
    if (looked.why().empty()) return refusal{path, "cannot be read"};
    return refusal{path, as_reason(looked.why())};
}

refused open_patterns(textfile& data, const std::string& path, int ninput, int noutput,
                      bool training, std::int16_t& count)
{
    if (auto r = check_readable(path)) return r;
    if (openread(data, path) != 0) {
        ioresult();
        return refusal{path, "cannot be opened"};
    }
    patterncheck looked = count_pattern_lines(data, count);
    if (looked.ok())
        looked = check_pattern_shape(path, count, ninput, noutput, training, refuse_longer_lines);
    if (!looked.ok()) return pattern_refusal(path, looked);
    return std::nullopt;
}
