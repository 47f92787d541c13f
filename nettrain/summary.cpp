/*
 * Builds the closing text from a results table. Errors are added to the count line only when
 * desired outputs exist, and the percentage line appears only for class outputs that also have
 * desired ones.
 */
#include "summary.hpp"

#include "textfiles/numformat.hpp"

std::string answers_summary(const resultstable& results)
{
    const auto all = static_cast<long long>(results.rows().size());
    std::string text = "Answers to " + format_int(all, 0) + " patterns";
    if (results.has_desired())
        text += ": summed error " + format_real(results.summed_error(), 0, 4) + ", mean squared " +
                format_real(results.mean_squared_error(), 0, 6);
    text += ".\n";
    if (results.is_classes() && results.has_desired()) {
        const auto right = static_cast<long long>(results.classified_right());
        text += "Classified right: " + format_int(right, 0) + " of " + format_int(all, 0) + " (" +
                format_real(100.0 * double(right) / double(all), 0, 1) + "%).\n";
    }
    return text;
}
