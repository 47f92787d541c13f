#include "refusal.hpp"

#include <cctype>
#include <cstdio>

void tell(const refusal& r)
{
    std::string line = "nettrain: ";
    if (!r.file.empty()) line += r.file + ": ";
    line += r.reason + "\n";
    std::fputs(line.c_str(), stderr);
}

std::string as_reason(const std::string& sentence)
{
    std::string text = sentence;
    if (!text.empty() && text.back() == '.') text.pop_back();
    // Only a plain first word is lowered: a quoted token keeps its case.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}
