#include "textfiles/numtoken.hpp"

#include <charconv>
#include <system_error>

namespace {

bool isdigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool parse_real_token(std::string_view token, double& value)
{
    if (token.empty() || token.size() > max_real_token) return false;

    // Check the grammar first: from_chars would take a prefix, "inf" or "nan".
    std::size_t k = 0;
    const bool negative = token[0] == '-';
    if (token[0] == '+' || token[0] == '-') ++k;
    const std::size_t mantissa = k;
    int digits = 0;
    int points = 0;
    int leadingzeros = 0; // before the first non-zero digit
    int intdigits = 0;    // digits before the point
    bool nonzero = false;
    for (; k < token.size() && (isdigit(token[k]) || token[k] == '.'); ++k) {
        if (token[k] == '.') {
            ++points;
            continue;
        }
        ++digits;
        if (points == 0) ++intdigits;
        if (token[k] != '0') nonzero = true;
        if (!nonzero) ++leadingzeros;
    }
    if (digits == 0 || points > 1) return false;
    long long exponent = 0;
    if (k < token.size()) {
        if (token[k] != 'e' && token[k] != 'E') return false;
        ++k;
        bool negexp = false;
        if (k < token.size() && (token[k] == '+' || token[k] == '-')) negexp = token[k++] == '-';
        if (k == token.size()) return false;
        for (; k < token.size(); ++k) {
            if (!isdigit(token[k])) return false;
            if (exponent < 100000) exponent = exponent * 10 + (token[k] - '0');
        }
        if (negexp) exponent = -exponent;
    }

    // from_chars takes no plus sign; it takes the minus sign.
    const char* first = token.data() + (negative ? 0 : mantissa);
    double result = 0.0;
    const auto [ptr, ec] =
        std::from_chars(first, token.data() + token.size(), result, std::chars_format::general);
    if (ptr != token.data() + token.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Out of range either way: the decimal exponent of the first
        // significant digit tells overflow from underflow.
        const long long magnitude = exponent + intdigits - leadingzeros - 1;
        if (magnitude >= 0) return false;
        result = negative ? -0.0 : 0.0;
    } else if (ec != std::errc()) {
        return false;
    }
    value = result;
    return true;
}

bool parse_int_token(std::string_view token, std::int16_t& value)
{
    if (token.empty() || token.size() > max_int_token) return false;
    std::size_t k = token[0] == '+' || token[0] == '-' ? 1 : 0;
    if (k == token.size()) return false;
    for (std::size_t j = k; j < token.size(); ++j)
        if (!isdigit(token[j])) return false;
    // Digits only from here; a leading minus goes to from_chars, a plus does not.
    const char* first = token.data() + (token[0] == '-' ? 0 : k);
    std::int16_t result = 0;
    const auto [ptr, ec] = std::from_chars(first, token.data() + token.size(), result);
    if (ec != std::errc() || ptr != token.data() + token.size()) return false;
    value = result;
    return true;
}
