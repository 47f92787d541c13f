#include "textfiles/numformat.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace {

constexpr int significantdigits = 18;
constexpr int maxdecimals = 18;

std::string padded(std::string text, int w)
{
    if (w > 0 && text.size() < static_cast<std::size_t>(w))
        text.insert(0, static_cast<std::size_t>(w) - text.size(), ' ');
    return text;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits)
{
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(0, 1, '1');
}

} // namespace

std::string format_real(double x, int w, int d)
{
    if (std::isnan(x)) return padded("NAN", w);
    if (std::isinf(x)) return padded(x < 0 ? "-INF" : "INF", w);
    if (d < 0) d = 0;
    if (d > maxdecimals) d = maxdecimals;

    // |x| = m * 10^(e - 17), m the 18 significant digits d.ddd... of the
    // scientific form without its point.
    char sci[40];
    const auto converted = std::to_chars(sci, sci + sizeof sci, std::fabs(x),
                                         std::chars_format::scientific, significantdigits - 1);
    const char* mark = sci;
    while (*mark != 'e')
        ++mark;
    std::string m(1, sci[0]);
    m.append(sci + 2, static_cast<std::size_t>(mark - (sci + 2)));
    // The exponent: "e", a sign, two or three digits.
    int e = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), converted.ptr, e);

    // n = |x| * 10^d rounded: the digits of m with (e - 17 + d) zeros added,
    // or cut, rounding up when the first digit cut is 5 or more.
    const int shift = e - (significantdigits - 1) + d;
    std::string n;
    if (shift >= 0) {
        n = m + std::string(static_cast<std::size_t>(shift), '0');
    } else if (-shift <= significantdigits) {
        const std::size_t kept = static_cast<std::size_t>(significantdigits + shift);
        n = m.substr(0, kept);
        if (n.empty()) n.assign(1, '0');
        if (m[kept] >= '5') increment(n);
    } else {
        n.assign(1, '0');
    }

    // Split n into the integer part and d decimals.
    const std::size_t decimals = static_cast<std::size_t>(d);
    if (n.size() <= decimals) n.insert(0, decimals + 1 - n.size(), '0');
    std::string text = std::signbit(x) ? "-" : "";
    text.append(n, 0, n.size() - decimals);
    if (decimals > 0) {
        text += '.';
        text.append(n, n.size() - decimals, decimals);
    }
    return padded(std::move(text), w);
}

std::string format_int(long long n, int w)
{
    char digits[24];
    const auto converted = std::to_chars(digits, digits + sizeof digits, n);
    return padded(std::string(digits, converted.ptr), w);
}
