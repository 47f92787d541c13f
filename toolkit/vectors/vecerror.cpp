/*
 * Holds the unit's error code, a message table indexed by code, and a replaceable line output that
 * showvecerror writes to before it clears the pending code.
 */
#include "vectors/vecerror.hpp"

#include <array>
#include <cstdio>

std::int16_t vecerror = 0;

namespace {

// Entry 0 is empty so that code k reads messages[k]; the 11 entries cover codes 0 to 10.
constexpr std::array<std::string_view, 11> messages = {
    "",
    "<<<Index out of range in dynavec.put>>>",
    "<<<Index out of range in dynavec.get>>>",
    "<<<Negative or zero index in dynavec.expandat>>>",
    "<<<Index out of range in dynavec.contractat>>>",
    "<<<Index out of range in dynamat.deletecol>>>",
    "<<<Index out of range in dynamat.deleterow>>>",
    "<<<Row index out of range in dynamat.get>>>",
    "<<<Row index out of range in dynamat.put>>>",
    "<<<Index out of range in dynamat.getrow>>>",
    "<<<Index out of range in dynamat.getcol>>>",
};

void writetostdout(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

lineoutput current_output = writetostdout;

} // namespace

std::string_view vecerror_message(int code)
{
    if (code < 1 || code >= static_cast<int>(messages.size())) return {};
    return messages[static_cast<std::size_t>(code)];
}

// A null hook brings back the default writer to standard output.
void set_vecerror_hook(lineoutput output) { current_output = output ? output : writetostdout; }

void showvecerror()
{
    if (vecerror < 1 || vecerror > 10) return;
    current_output(vecerror_message(vecerror));
    // The code is cleared only after output, so the hook still sees it set.
    vecerror = 0;
}
