/*
 * Escapes one CSV cell: first a leading ' against formulas, then quoting with doubled quotes.
 */
#include "training/csvcell.hpp"

#include "textfiles/numtoken.hpp"

namespace {

bool starts_formula(std::string_view text)
{
    if (text.empty()) return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r': break;
    default: return false;
    }
    double number = 0.0;
    // A number such as -5 or +1.2 gets no prefix, so numeric cells stay numbers.
    return !parse_real_token(text, number);
}

} // namespace

std::string csv_cell(std::string_view text)
{
    std::string cell;
    if (starts_formula(text)) cell += '\'';
    cell.append(text);
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        // A quote is doubled inside the quotes: a"b is written as "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}
