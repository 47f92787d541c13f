/*
 * Percent-escaping for single words of a pattern file's second line. percent_encode writes each
 * unsafe byte as % followed by two uppercase hex digits, and percent_decode reverses any
 * well-formed escape.
 */
#include "training/percentwords.hpp"

std::string percent_encode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Line 2 stays blank-separated printable ASCII; ':' and ',' part the
        // encoding's fields.
        if (c <= ' ' || c >= 0x7F || c == '%' || c == ':' || c == ',') {
            out += '%';
            // Example: a blank (0x20) becomes "%20", high nibble first and low nibble second.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string percent_decode(std::string_view text)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t k = 0; k < text.size(); ++k) {
        // The check k + 2 < size requires both hex digits to be present; a malformed or truncated
        // escape is copied as it stands, so "50%" decodes to "50%".
        if (text[k] == '%' && k + 2 < text.size() && digit(text[k + 1]) >= 0 &&
            digit(text[k + 2]) >= 0) {
            out += static_cast<char>(digit(text[k + 1]) * 16 + digit(text[k + 2]));
            k += 2;
        } else {
            out += text[k];
        }
    }
    return out;
}
