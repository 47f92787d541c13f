/*
 * Parses and range-checks the text of a dialog's number fields, and moves their values to and from
 * a record's raw bytes. Each edit's transferfield works on one slot in three directions. get
 * parses the text and writes a fixed-size value, set reads the value and shows it formatted, and
 * size touches nothing. All three return the same byte count. validate is the check meant to come
 * before get: a failing field shows a "Data error" box, selects its text, takes focus and returns
 * false. checktransfer does the same job for a check box, as a 16-bit 0 or 1.
 */
#include "forms/rangeedit.hpp"

#include <QAbstractButton>
#include <algorithm>
#include <array>
#include <vector>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "forms/prompts.hpp"
#include "session/hiddenlist.hpp"
#include "training/newnetwork.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/numtoken.hpp"

namespace {

// Only the first 15 characters are parsed; anything after them is ignored.
constexpr qsizetype max_read = 15; // characters of the text that count

// The number part of a field's text: leading blanks gone; empty when the
// text holds anything but ASCII.
std::string number_text(const QString& text)
{
    // Only leading blanks are skipped, so parse_int_field refuses trailing blanks such as "12 "
    // when it checks for the end of the text.
    const QString read = text.left(max_read);
    qsizetype k = 0;
    while (k < read.size() && (read[k] == QLatin1Char(' ') || read[k] == QLatin1Char('\t')))
        ++k;
    std::string s;
    for (; k < read.size(); ++k) {
        const char16_t c = read[k].unicode();
        // A single non-ASCII character, such as a full-width digit, empties the whole text, and
        // parse_int_field refuses empty text.
        if (c > 127) return {};
        s.push_back(static_cast<char>(c));
    }
    return s;
}

} // namespace

std::optional<std::int32_t> parse_int_field(const QString& text)
{
    const std::string s = number_text(text);
    std::size_t k = 0;
    // The sign comes before an optional "$" for hexadecimal, so "-$10" gives -16.
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) ++k;
    int base = 10;
    if (k < s.size() && s[k] == '$') {
        base = 16;
        ++k;
    }
    // from_chars would take a sign of its own; the digits must follow here.
    if (k == s.size() || s[k] == '+' || s[k] == '-') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data() + k, s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // The value is read into 64 bits, so -2147483648 passes and negating it cannot overflow, while
    // +2147483648 is refused. Digits too large even for 64 bits make from_chars fail earlier.
    if (magnitude > (negative ? 2147483648u : 2147483647u)) return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<double> parse_real_field(const QString& text)
{
    double value = 0.0;
    if (!parse_real_token(number_text(text), value)) return std::nullopt;
    return value;
}

int checktransfer::transferfield(void* slot, transferdirection direction)
{
    std::int16_t state = 0;
    switch (direction) {
    case transferdirection::get:
        // get writes 1 or 0. On set, only a stored value of exactly 1 checks the box.
        state = button_->isChecked() ? 1 : 0;
        std::memcpy(slot, &state, sizeof state);
        break;
    case transferdirection::set:
        std::memcpy(&state, slot, sizeof state);
        button_->setChecked(state == 1);
        break;
    case transferdirection::size: break;
    }
    // Every direction reports 2 bytes, including size.
    return sizeof state;
}

// The object name becomes "c12" for id 12, and n limits what can be typed.
rangeedit::rangeedit(QWidget* parent, int id, int n) : QLineEdit(parent), n_(n)
{
    setObjectName(QStringLiteral("c%1").arg(id));
    setMaxLength(n);
}

void rangeedit::show_text(const QString& text)
{
    // The limit is for typing: a longer text set here is shown whole.
    setMaxLength(std::max(n_, static_cast<int>(text.size())));
    setText(text);
}

// The bounds come out as whole numbers, for example "Momentum: Number must be between 0 and 100"
// once a name is set.
bool rangeedit::refuse(prompts& p, long lowerbound, long upperbound)
{
    const QString text = QStringLiteral("Number must be between %1 and %2")
                             .arg(QString::fromStdString(format_int(lowerbound, 0)),
                                  QString::fromStdString(format_int(upperbound, 0)));
    return refuse_with(p, name_.isEmpty() ? text : name_ + QStringLiteral(": ") + text);
}

bool rangeedit::refuse_with(prompts& p, const QString& text)
{
    p.message(this, QStringLiteral("Data error"), text, boxicon::exclamation, boxbuttons::ok);
    // 32767 runs past any text, so the whole text is selected. The false return lets validate hand
    // back this result directly.
    setSelection(0, 32767);
    setFocus();
    return false;
}

intrangeedit::intrangeedit(QWidget* parent, int id, int n, std::int32_t lower, std::int32_t upper)
    : rangeedit(parent, id, n), lowerbound(lower), upperbound(upper)
{
}

bool intrangeedit::validate(prompts& p)
{
    const auto value = parse_int_field(text());
    // Unparsable text and a value out of range are both refused with the same message.
    if (value && lowerbound <= *value && *value <= upperbound) return true;
    return refuse(p, lowerbound, upperbound);
}

int intrangeedit::transferfield(void* slot, transferdirection direction)
{
    std::int32_t value = 0;
    switch (direction) {
    case transferdirection::get:
        // Assumes validate has passed; unparsable text is written as 0.
        value = parse_int_field(text()).value_or(0);
        std::memcpy(slot, &value, sizeof value);
        break;
    case transferdirection::set:
        std::memcpy(&value, slot, sizeof value);
        show_text(QString::fromStdString(format_int(value, 0)));
        break;
    case transferdirection::size: break;
    }
    return sizeof value;
}

hiddenlistedit::hiddenlistedit(QWidget* parent, int id, int n, std::int32_t lower,
                               std::int32_t upper)
    : intrangeedit(parent, id, n, lower, upper)
{
}

bool hiddenlistedit::validate(prompts& p)
{
    // The message is parse_hidden_list's own error text, without the field name in front.
    const hiddenlist read = parse_hidden_list(text().toStdString());
    return read.error.empty() || refuse_with(p, QString::fromStdString(read.error));
}

int hiddenlistedit::transferfield(void* slot, transferdirection direction)
{
    // The array is zero-filled, so slots after the parsed sizes are written as 0.
    std::array<std::int32_t, most_layers> sizes{};
    switch (direction) {
    case transferdirection::get: {
        const hiddenlist read = parse_hidden_list(text().toStdString());
        std::copy(read.sizes.begin(), read.sizes.end(), sizes.begin());
        std::memcpy(slot, sizes.data(), sizeof sizes);
        break;
    }
    case transferdirection::set: {
        std::memcpy(sizes.data(), slot, sizeof sizes);
        std::vector<std::int16_t> shown;
        // Shows the sizes up to the first zero that follows a shown size. {4, 3, 0, 7} shows "4
        // 3", and a leading zero still shows, so all zeros show "0".
        for (std::int32_t n : sizes) {
            if (n == 0 && !shown.empty()) break;
            shown.push_back(static_cast<std::int16_t>(n));
        }
        show_text(QString::fromStdString(sizes_text(shown, ' ')));
        break;
    }
    case transferdirection::size: break;
    }
    // The size is most_layers times 4 bytes, whatever the direction.
    return sizeof sizes;
}

realrangeedit::realrangeedit(QWidget* parent, int id, int n, double lower, double upper)
    : rangeedit(parent, id, n), lowerbound(lower), upperbound(upper)
{
}

bool realrangeedit::validate(prompts& p)
{
    const auto value = parse_real_field(text());
    if (value && lowerbound <= *value && *value <= upperbound) return true;
    // The message names the bounds as whole numbers.
    return refuse(p, std::lround(lowerbound), std::lround(upperbound));
}

int realrangeedit::transferfield(void* slot, transferdirection direction)
{
    double value = 0.0;
    switch (direction) {
    case transferdirection::get:
        // Unparsable text is written as 0.0.
        value = parse_real_field(text()).value_or(0.0);
        std::memcpy(slot, &value, sizeof value);
        break;
    case transferdirection::set:
        std::memcpy(&value, slot, sizeof value);
        // show_text widens the length limit when the formatted value is longer than n, so the
        // whole value shows.
        show_text(QString::fromStdString(format_real(value, 10, 4)));
        break;
    case transferdirection::size: break;
    }
    return sizeof value;
}
