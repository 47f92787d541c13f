#include "textfiles/numformat.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace {

constexpr int significant_digits = 18;
constexpr int max_decimals = 18;

std::string padded(std::string_view text, int w)
{
    std::string out;
    if (w > 0 && text.size() < static_cast<std::size_t>(w))
        out.assign(static_cast<std::size_t>(w) - text.size(), ' ');
    out.append(text);
    return out;
}

} // namespace

std::string format_real(double x, int w, int d)
{
    if (std::isnan(x)) return padded("NAN", w);
    if (std::isinf(x)) return padded(x < 0 ? "-INF" : "INF", w);
    if (d < 0) d = 0;
    if (d > max_decimals) d = max_decimals;

    // |x| = m * 10^(e - 17), m the 18 significant digits d.ddd... of the
    // scientific form without its point.
    char sci[40];
    const auto converted = std::to_chars(sci, sci + sizeof sci, std::fabs(x),
                                         std::chars_format::scientific, significant_digits - 1);
    char m[significant_digits];
    m[0] = sci[0];
    std::memcpy(m + 1, sci + 2, significant_digits - 1);
    const char* mark = sci + 1 + significant_digits; // the 'e'
    int e = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), converted.ptr, e);

    // n = |x| * 10^d rounded, as decimal digits at the end of digits[]: the
    // digits of m with (e - 17 + d) zeros added, or cut, rounding up when the
    // first digit cut is 5 or more. One spare digit in front takes a carry,
    // and zeros in front give the integer part at least one digit.
    constexpr int room = 1 + 309 + significant_digits + max_decimals + 2;
    char digits[room];
    char* const end = digits + room;
    char* first = end;
    const int shift = e - (significant_digits - 1) + d;
    if (shift >= 0) {
        first -= shift;
        std::memset(first, '0', static_cast<std::size_t>(shift));
        first -= significant_digits;
        std::memcpy(first, m, significant_digits);
    } else if (-shift <= significant_digits) {
        const int kept = significant_digits + shift;
        first -= kept;
        std::memcpy(first, m, static_cast<std::size_t>(kept));
        if (m[kept] >= '5') {
            char* k = end;
            while (k != first && *(k - 1) == '9')
                *--k = '0';
            if (k == first)
                *--first = '1';
            else
                ++*(k - 1);
        }
    }
    while (end - first < d + 1)
        *--first = '0';

    // Sign, integer part, point and d decimals, right-aligned in w.
    char text[room + 2];
    char* t = text;
    if (std::signbit(x)) *t++ = '-';
    const std::size_t intdigits = static_cast<std::size_t>(end - first - d);
    std::memcpy(t, first, intdigits);
    t += intdigits;
    if (d > 0) {
        *t++ = '.';
        std::memcpy(t, end - d, static_cast<std::size_t>(d));
        t += d;
    }
    return padded(std::string_view(text, static_cast<std::size_t>(t - text)), w);
}

std::string format_int(long long n, int w)
{
    char digits[24];
    const auto converted = std::to_chars(digits, digits + sizeof digits, n);
    return padded(std::string_view(digits, static_cast<std::size_t>(converted.ptr - digits)), w);
}
