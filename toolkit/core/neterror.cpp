/*
 * Keeps the toolkit's global error code and maps each code to its message. showneterror hands the
 * caption and that message to the current hook, which is writetostderr until set_neterror_hook
 * installs another.
 */
#include "core/neterror.hpp"

#include <array>
#include <cstdio>

std::int16_t neterror = 0;

namespace {

// The position in the table is the code: entry 0 is empty, and entries 1 to 13 match the named
// codes in the header.
constexpr std::array<std::string_view, 14> messages = {
    "",
    "<<- Index zero or negative in addneuron >>>",
    "<<- Index out of range in getneuron >>>",
    "<<- Neuron not in net in deleteneuron >>>",
    "<<- Index out of range in addfield >>>",
    "<<- Field not in fieldlist in deletefield >>>",
    "<<- Field not in fieldlist in killfield >>>",
    "<<- Neuron has no inputs above threshold >>>",
    "<<- Datalength doesn't match neuronfield >>>",
    "<<- Field not in fieldlist in connect >>>",
    "<<- Field not in fieldlist in connectbetween >>>",
    "<<- Field not in fieldlist in setfieldsignal >>>",
    "<<- Could not allocate space - net is empty  >>>",
    "<<- Could not make field  >>>",
};

void writetostderr(std::string_view caption, std::string_view text)
{
    std::fwrite(caption.data(), 1, caption.size(), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

neterror_hook current_hook = writetostderr;

} // namespace

std::string_view neterror_message(int code)
{
    // Zero, negative codes and codes from 14 up get an empty view instead of a read past the
    // table.
    if (code < 1 || code >= static_cast<int>(messages.size())) return {};
    return messages[static_cast<std::size_t>(code)];
}

// showneterror calls the hook without checking it, so a null hook falls back to writetostderr.
void set_neterror_hook(neterror_hook hook) { current_hook = hook ? hook : writetostderr; }

void showneterror()
{
    if (neterror < 1 || neterror > 13) return;
    current_hook(neterror_caption, neterror_message(neterror));
}
