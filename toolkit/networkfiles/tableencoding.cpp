/*
 * Turns a tableencoding into bytes in an objstream and back, and works out what an encoding gives
 * the network. store_encoding writes a version, a column count, then each column's role, scaling
 * rule, figures, name and words. load_encoding reads them back in the same order, checking the
 * version and every count and code. At the first bad one it marks the stream damaged and returns
 * the columns read so far. unstorable applies the same bounds beforehand, so a caller can refuse
 * an encoding before writing bytes that could not be read back.
 */
#include "networkfiles/tableencoding.hpp"

#include <cmath>
#include <limits>

#include "stream/objstream.hpp"

namespace {

// Written first; load_encoding refuses any other value and reads nothing further.
constexpr std::int16_t layout_version = 1;
// Bounds a damaged file cannot push past: a table wider than this cannot
// give a network's 999 inputs, and no word is longer than a line may be.
constexpr std::int16_t most_columns = 32000;
constexpr std::int16_t most_words = 999;

void store_text(objstream& s, const std::string& text)
{
    // Texts come from a table's header and cells, which the importer keeps
    // short; a longer one is cut rather than written with a wrong count.
    const std::size_t n = std::min<std::size_t>(text.size(), std::numeric_limits<std::int16_t>::max());
    // The count goes first and the bytes follow with no terminator, the order load_text reads.
    s.put_i16(static_cast<std::int16_t>(n));
    s.write(text.data(), n);
}

std::string load_text(objstream& s)
{
    const std::int16_t n = s.get_i16();
    // Only a damaged file gives a negative count. The text reads as empty, and the damage mark
    // ends load_encoding's loops, which check sound().
    if (n < 0) {
        s.mark_damaged("a text of negative length in the table's encoding");
        return {};
    }
    std::string text(static_cast<std::size_t>(n), '\0');
    s.read(text.data(), text.size());
    return text;
}

} // namespace

double columnscaling::scale(double x) const
{
    switch (rule) {
    case kind::none: return x;
    // With a = 2 and b = 6, x = 4 scales to (4 - 2) / 4 = 0.5 here and to 2 * 0.5 - 1 = 0 by the
    // symmetric rule; unscale takes 0.5 and 0 back to 4.
    case kind::minmax: return b == a ? 0.0 : (x - a) / (b - a);
    case kind::symmetric: return b == a ? 0.0 : 2.0 * (x - a) / (b - a) - 1.0;
    // With mean 10 and deviation 2, x = 13 gives 1.5. A zero span gives 0 rather than a division
    // by zero, and unscale then returns a for any y.
    case kind::standard: return b == 0.0 ? 0.0 : (x - a) / b;
    }
    return x;
}

double columnscaling::unscale(double y) const
{
    switch (rule) {
    case kind::none: return y;
    case kind::minmax: return a + y * (b - a);
    case kind::symmetric: return a + (y + 1.0) / 2.0 * (b - a);
    case kind::standard: return a + y * b;
    }
    return y;
}

int tableencoding::inputs() const
{
    int n = 0;
    for (const encodedcolumn& c : columns)
        if (c.use == encodedcolumn::role::feature) n += c.width();
    return n;
}

int tableencoding::outputs() const
{
    int n = 0;
    for (const encodedcolumn& c : columns)
        if (c.use == encodedcolumn::role::target) n += c.width();
    return n;
}

std::vector<std::string> tableencoding::class_names() const
{
    const encodedcolumn* target = nullptr;
    for (const encodedcolumn& c : columns) {
        if (c.use != encodedcolumn::role::target) continue;
        // A second target column leaves no single list of classes.
        if (target != nullptr) return {};
        target = &c;
    }
    // A number target column has no words, so it gives an empty list too.
    return target ? target->words : std::vector<std::string>{};
}

std::string unstorable(const tableencoding& encoding)
{
    // The comparison is made on size_t, so a count past the int16 range is caught before any cast
    // could wrap it. These are the same limits load_encoding enforces.
    if (encoding.columns.size() > static_cast<std::size_t>(most_columns))
        return "the table's encoding names " + std::to_string(encoding.columns.size()) +
               " columns, more than a network file holds";
    for (std::size_t k = 0; k < encoding.columns.size(); ++k) {
        const encodedcolumn& c = encoding.columns[k];
        if (c.words.size() > static_cast<std::size_t>(most_words))
            return "column " + std::to_string(k + 1) + " of the table's encoding names " +
                   std::to_string(c.words.size()) + " words, more than a network file holds";
        if (!std::isfinite(c.scaling.a) || !std::isfinite(c.scaling.b))
            return "column " + std::to_string(k + 1) +
                   " of the table's encoding has a scaling figure that is not a number";
    }
    return {};
}

void store_encoding(objstream& s, const tableencoding& encoding)
{
    s.put_i16(layout_version);
    // Counts are cut to int16 without a check here; unstorable keeps them in range, so callers ask
    // it first.
    s.put_i16(static_cast<std::int16_t>(encoding.columns.size()));
    for (const encodedcolumn& c : encoding.columns) {
        s.put_u8(static_cast<std::uint8_t>(c.use));
        s.put_u8(static_cast<std::uint8_t>(c.scaling.rule));
        s.put_f64(c.scaling.a);
        s.put_f64(c.scaling.b);
        store_text(s, c.name);
        s.put_i16(static_cast<std::int16_t>(c.words.size()));
        for (const std::string& w : c.words)
            store_text(s, w);
    }
}

tableencoding load_encoding(objstream& s)
{
    tableencoding encoding;
    if (const std::int16_t version = s.get_i16(); version != layout_version) {
        s.mark_damaged("the table's encoding has layout " + std::to_string(version) +
                       ", which this build does not know");
        return encoding;
    }
    const std::int16_t count = s.get_i16();
    if (count < 0 || count > most_columns) {
        s.mark_damaged("the table's encoding names " + std::to_string(count) + " columns");
        return encoding;
    }
    // A stream that has gone unsound, for instance by reading past its end, stops the loop before
    // the full stored count is read.
    for (std::int16_t k = 0; k < count && s.sound(); ++k) {
        encodedcolumn c;
        const std::uint8_t use = s.get_u8();
        const std::uint8_t rule = s.get_u8();
        c.scaling.a = s.get_f64();
        c.scaling.b = s.get_f64();
        // The figures are already read; a bad code stops the loop before the column is added.
        if (use > 2 || rule > 3) {
            s.mark_damaged("column " + std::to_string(k + 1) +
                           " of the table's encoding has an unknown role or scaling");
            break;
        }
        // Figures that are not numbers would turn every answer into one.
        if (!std::isfinite(c.scaling.a) || !std::isfinite(c.scaling.b)) {
            s.mark_damaged("column " + std::to_string(k + 1) +
                           " of the table's encoding has a scaling figure that is not a number");
            break;
        }
        c.use = static_cast<encodedcolumn::role>(use);
        c.scaling.rule = static_cast<columnscaling::kind>(rule);
        c.name = load_text(s);
        const std::int16_t words = s.get_i16();
        // The word count is checked before any word is read.
        if (words < 0 || words > most_words) {
            s.mark_damaged("column " + std::to_string(k + 1) + " of the table's encoding names " +
                           std::to_string(words) + " words");
            break;
        }
        for (std::int16_t w = 0; w < words && s.sound(); ++w)
            c.words.push_back(load_text(s));
        // A column whose words stopped early because the stream went unsound is still added; the
        // stream's status shows the damage.
        encoding.columns.push_back(std::move(c));
    }
    return encoding;
}
