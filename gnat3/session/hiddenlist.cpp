/*
 * Splits the text into words at blanks, commas and tabs, then checks the word count and each word
 * in turn, stopping at the first refused word with a message and no sizes.
 */
#include "session/hiddenlist.hpp"

#include <charconv>

#include "training/newnetwork.hpp"

namespace {

constexpr std::string_view separators = " ,\t";
const std::string example = "such as 30 or 64 32 16";

} // namespace

hiddenlist parse_hidden_list(std::string_view text)
{
    std::vector<std::string_view> words;
    // Each pass takes one run of non-separators, so "64, 32" gives "64" and "32"; a trailing
    // separator sets at to npos and ends the loop.
    for (std::size_t at = text.find_first_not_of(separators); at != std::string_view::npos;) {
        const std::size_t end = text.find_first_of(separators, at);
        words.push_back(text.substr(at, end == std::string_view::npos ? text.npos : end - at));
        at = end == std::string_view::npos ? end : text.find_first_not_of(separators, end);
    }
    hiddenlist r;
    if (words.empty()) {
        r.error = "Hidden layers: give one number of neurons per hidden layer, " + example;
        return r;
    }
    if (words.size() > most_hidden_layers) {
        r.error = "Hidden layers: at most " + std::to_string(most_hidden_layers) + " hidden layers, " +
                  std::to_string(words.size()) + " numbers given";
        return r;
    }
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string_view w = words[k];
        long value = 0;
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // A word is not a number when from_chars leaves part of it unread, as in "12.5" or "3x";
        // an out-of-range value passes on to the range check.
        if (end != w.data() + w.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            r.error = "Hidden layers: \"" + std::string(w) +
                      "\" is not a number of neurons; give 1 to 8 numbers " + example;
            r.sizes.clear();
            return r;
        }
        // Refused when beyond long or outside 1 .. most_layer_neurons, such as 0 or -4; the
        // layer's position is named only among several.
        if (ec != std::errc() || value < 1 || value > most_layer_neurons) {
            r.error = "Hidden layer";
            if (words.size() > 1) r.error.append(" ").append(std::to_string(k + 1));
            r.error.append(": Number must be between 1 and ")
                .append(std::to_string(most_layer_neurons));
            r.sizes.clear();
            return r;
        }
        r.sizes.push_back(static_cast<std::int16_t>(value));
    }
    return r;
}


