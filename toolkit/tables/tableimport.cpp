/*
 * Turns a parsed CSV table into training and check patterns, plus the encoding that maps raw
 * fields to network values. import_table runs the steps in order: give each column a role and
 * decide whether it holds words or numbers, screen every row, find each row's class, optionally
 * interleave by class, choose held-out rows, learn each column's words or scaling, check the
 * network and file limits, then encode each kept row. The work struct carries the table, the
 * options and the growing result between steps. A failure sets ok to false with a message and
 * returns early.
 */
#include "tables/tableimport.hpp"

#include <algorithm>
#include <cmath>

#include "tables/rawrows.hpp"

namespace {

using role = encodedcolumn::role;

// The held-out draw's own generator (splitmix64): the same rows for the same
// seed on every machine, and the toolkit's generator left as it was.
class drawer {
public:
    // A 32-bit seed starts the 64-bit state, so the same seed always gives the same sequence.
    explicit drawer(std::uint32_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // Each call advances the state by a fixed step and mixes it, so an output depends only on
        // how many calls came before.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in 0 .. n - 1 (n > 0), without the bias of a plain remainder.
    std::size_t below(std::size_t n)
    {
        const std::uint64_t span = n;
        // In unsigned arithmetic, (0 - span) % span is 2^64 mod n. Redrawing values below it
        // leaves a count of values that is a multiple of n, so every remainder is equally likely;
        // for n = 3 the threshold is 1 and only r = 0 is redrawn.
        const std::uint64_t threshold = (0 - span) % span;
        for (;;)
            if (const std::uint64_t r = next(); r >= threshold) return static_cast<std::size_t>(r % span);
    }

private:
    std::uint64_t state_;
};

std::string quoted_name(const std::string& name) { return "\"" + name + "\""; }

// A column by its name, else by its 1-based number.
std::optional<std::size_t> column_of(const csvtable& t, const std::string& given)
{
    // Names are tried first, so a column actually named "3" wins over the third column.
    for (std::size_t c = 0; c < t.names.size(); ++c)
        if (t.names[c] == given) return c;
    if (given.empty() || !std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Nine digits at most keeps stoul from going out of range; longer numbers name no column.
    if (given.size() > 9) return std::nullopt;
    const std::size_t n = std::stoul(given);
    if (n < 1 || n > t.names.size()) return std::nullopt;
    // 1-based to 0-based: "1" is column 0.
    return n - 1;
}

// A column holds words when most of its filled fields are not numbers.
bool word_column(const csvtable& t, std::size_t c)
{
    std::size_t numbers = 0;
    std::size_t words = 0;
    double v = 0.0;
    for (const auto& row : t.rows) {
        // Rows of the wrong width are not counted here; row_fault reports them.
        if (row.size() != t.names.size()) continue;
        const std::string& f = row[c];
        if (f.find_first_not_of(" \t") == std::string::npos) continue;
        ++(table_number(f, t.separator, v) ? numbers : words);
    }
    // Ties go to numbers: two numbers and two words make a number column.
    return words > numbers;
}

struct work {
    // Held by reference; a work lives only within the import_table call that builds it.
    const csvtable& t;
    const importoptions& o;
    importresult r;
    std::vector<role> roles;
    std::vector<bool> words;         // per column: a word column
    std::optional<std::size_t> classcol; // the target that gives each row a class
    std::size_t classes = 0;         // class numbers: their count (0: found from the rows)
};

// Returns false so callers can write return fail(...); import_table adds the comma operator to
// return the result itself.
bool fail(importresult& r, std::string why)
{
    r.ok = false;
    r.error = std::move(why);
    return false;
}

bool assign_roles(work& w)
{
    const std::size_t n = w.t.names.size();
    // Every column starts as a feature; the ignored and target choices then overwrite it.
    w.roles.assign(n, role::feature);
    for (const std::string& given : w.o.ignored) {
        const auto c = column_of(w.t, given);
        if (!c) return fail(w.r, "no column " + quoted_name(given) + " to ignore");
        w.roles[*c] = role::ignored;
    }
    std::vector<std::string> targets = w.o.targets;
    // With no targets given, the last column is the target, named by its 1-based number.
    if (targets.empty()) targets.push_back(std::to_string(n));
    for (const std::string& given : targets) {
        const auto c = column_of(w.t, given);
        if (!c) return fail(w.r, "no column " + quoted_name(given) + " for a target");
        // A column that is both ignored and a target is an error, but naming one target twice just
        // sets it again.
        if (w.roles[*c] == role::ignored)
            return fail(w.r, "column " + quoted_name(w.t.names[*c]) + " is a target and ignored");
        w.roles[*c] = role::target;
    }
    if (std::count(w.roles.begin(), w.roles.end(), role::feature) == 0)
        return fail(w.r, "no column is left for the inputs");
    if (w.o.targets_as_classes && w.o.class_numbers)
        return fail(w.r, "class labels and classes by number are two ways to say one thing: give one");
    w.words.assign(n, false);
    for (std::size_t c = 0; c < n; ++c) {
        if (w.roles[c] == role::ignored) continue;
        // Labels such as 1, 2 and 3 name classes; they are not amounts.
        w.words[c] = (w.o.targets_as_classes && w.roles[c] == role::target) || word_column(w.t, c);
        // classcol is the first word target in column order; later word targets still get one-of-N
        // outputs but do not decide the row's class.
        if (w.roles[c] == role::target && w.words[c] && !w.classcol) w.classcol = c;
    }
    if (w.o.class_numbers) {
        if (std::count(w.roles.begin(), w.roles.end(), role::target) != 1)
            return fail(w.r, "classes by number need exactly one target column");
        const auto c = static_cast<std::size_t>(std::find(w.roles.begin(), w.roles.end(), role::target) -
                                                w.roles.begin());
        // Classes by number are checked as numbers in row_fault and become words only in
        // classes_of, so the column is not marked as words here.
        w.words[c] = false;
        w.classcol = c;
        // No class names leaves classes at 0, so the count comes from the largest class number in
        // the rows.
        w.classes = w.o.class_names.size();
    } else if (!w.o.class_names.empty()) {
        return fail(w.r, "class names are given for classes by number");
    }
    return true;
}

// Why a row cannot be imported, empty when it can.
std::string row_fault(const work& w, std::size_t r)
{
    const auto& row = w.t.rows[r];
    // lines gives each row's line in the file, so messages point at the source line.
    const std::string line = "line " + std::to_string(w.t.lines[r]);
    if (row.size() != w.t.names.size())
        return line + " holds " + std::to_string(row.size()) + (row.size() == 1 ? " field" : " fields") +
               "; the table has " + std::to_string(w.t.names.size()) + " columns";
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (w.roles[c] == role::ignored) continue;
        const std::string where = line + ", column " + quoted_name(w.t.names[c]) + ": ";
        const std::string_view f = trimmed(row[c]);
        if (f.empty()) return where + "a value is missing";
        // Word columns accept any non-empty text; only number columns are parsed.
        if (w.words[c]) continue;
        double v = 0.0;
        if (!table_number(f, w.t.separator, v)) return where + "\"" + std::string(f.substr(0, 40)) + "\" is not a number";
        if (!std::isfinite(v)) return where + "\"" + std::string(f) + "\" is not a finite number";
        if (w.classcol == c && w.o.class_numbers) {
            // Without names the bound is the output limit; with 3 names a row may hold 0, 1 or 2.
            const double most = w.classes ? double(w.classes) : double(import_max_outputs);
            if (v < 0 || v >= most || v != std::floor(v))
                return where + "\"" + std::string(f) + "\" is not a class number from 0 to " +
                       std::to_string(static_cast<int>(most) - 1);
        }
    }
    return {};
}

// The class of each kept row (0 for a table without classes), and the
// target column's words in order of first appearance.
std::vector<std::size_t> classes_of(work& w, const std::vector<std::size_t>& kept,
                                    std::vector<std::string>& classwords)
{
    std::vector<std::size_t> cls(kept.size(), 0);
    if (!w.classcol) return cls;
    const std::size_t c = *w.classcol;
    std::size_t most = 0;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::string_view f = trimmed(w.t.rows[kept[k]][c]);
        if (w.o.class_numbers) {
            double v = 0.0;
            // row_fault has already accepted this field as a whole number in range, so the parse
            // is not checked again.
            table_number(f, w.t.separator, v);
            cls[k] = static_cast<std::size_t>(v);
            most = std::max(most, cls[k] + 1);
            continue;
        }
        auto at = std::find(classwords.begin(), classwords.end(), f);
        // Classes are numbered by first appearance: rows b, a, b give b = 0 and a = 1.
        if (at == classwords.end()) at = classwords.insert(classwords.end(), std::string(f));
        cls[k] = static_cast<std::size_t>(at - classwords.begin());
    }
    if (w.o.class_numbers) {
        classwords = w.o.class_names;
        // Past the given names, classes are named by number: names x, y and a largest class of 3
        // give x, y, 2, 3.
        for (std::size_t k = classwords.size(); k < std::max(most, w.classes); ++k)
            classwords.push_back(std::to_string(k));
    }
    return cls;
}

// The rows class by class in turn, each class's own order kept.
void interleave(std::vector<std::size_t>& kept, std::vector<std::size_t>& cls, std::size_t nclasses)
{
    // Every cls value is below nclasses here, because import_table passes the size of classwords,
    // which covers every class found.
    std::vector<std::vector<std::size_t>> queues(nclasses);
    for (std::size_t k = 0; k < kept.size(); ++k)
        queues[cls[k]].push_back(k);
    std::vector<std::size_t> order;
    // Round robin: rows a1 a2 a3 of one class and b1 of another give a1 b1 a2 a3.
    for (std::size_t turn = 0; order.size() < kept.size(); ++turn)
        for (const auto& q : queues)
            if (turn < q.size()) order.push_back(q[turn]);
    std::vector<std::size_t> rows;
    std::vector<std::size_t> classes;
    for (const std::size_t k : order) {
        rows.push_back(kept[k]);
        classes.push_back(cls[k]);
    }
    kept = std::move(rows);
    cls = std::move(classes);
}

// Which kept rows go to the check file: every k-th, or a share drawn within
// each class.
std::vector<bool> held_out(const importoptions& o, const std::vector<std::size_t>& cls, std::size_t nclasses)
{
    std::vector<bool> held(cls.size(), false);
    if (o.every > 1) {
        for (std::size_t k = 0; k < held.size(); ++k)
            held[k] = (k + 1) % static_cast<std::size_t>(o.every) == 0;
        return held;
    }
    if (!(o.holdout > 0.0)) return held;
    drawer draw(o.seed);
    // At least one pass, so a table without classes (all rows class 0) draws from all its rows.
    for (std::size_t c = 0; c < std::max<std::size_t>(nclasses, 1); ++c) {
        std::vector<std::size_t> members;
        for (std::size_t k = 0; k < cls.size(); ++k)
            if (cls[k] == c) members.push_back(k);
        // The share rounds to the nearest count within each class: 0.2 of 12 members holds 2, and
        // 0.2 of 13 holds 3.
        const auto take = static_cast<std::size_t>(std::llround(o.holdout * double(members.size())));
        for (std::size_t i = 0; i < take && i < members.size(); ++i) {
            // A partial Fisher-Yates shuffle: each step swaps a random remaining member into place
            // i, so the first take members are a uniform draw without repeats.
            std::swap(members[i], members[i + draw.below(members.size() - i)]);
            held[members[i]] = true;
        }
    }
    return held;
}

// A number column's scaling, learnt from the training rows.
columnscaling learn_scaling(const work& w, std::size_t c, const std::vector<std::size_t>& rows, bool target)
{
    std::vector<double> x;
    for (const std::size_t r : rows) {
        double v = 0.0;
        table_number(trimmed(w.t.rows[r][c]), w.t.separator, v);
        x.push_back(v);
    }
    columnscaling s;
    // A given divisor replaces learning for features: values are only divided, not shifted.
    // Targets still learn a range.
    if (!target && w.o.divide) {
        s.rule = columnscaling::kind::standard; // (x - 0) / D
        s.b = *w.o.divide;
        return s;
    }
    const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
    // Targets always get a range scaling, minmax or symmetric, even when features are
    // standardised.
    if (target || w.o.scaling != tablescaling::standard) {
        const bool symmetric = w.o.scaling == tablescaling::symmetric;
        s.rule = symmetric ? columnscaling::kind::symmetric : columnscaling::kind::minmax;
        s.a = *lo;
        s.b = *hi;
        return s;
    }
    // The mean and the deviation over the rows (a population's), summed in row order.
    double sum = 0.0;
    for (const double v : x)
        sum += v;
    const double mean = sum / double(x.size());
    double squares = 0.0;
    for (const double v : x)
        squares += (v - mean) * (v - mean);
    s.rule = columnscaling::kind::standard;
    s.a = mean;
    s.b = std::sqrt(squares / double(x.size()));
    return s;
}

bool single_valued(const work& w, std::size_t c, const std::vector<std::size_t>& rows)
{
    const std::string_view first = trimmed(w.t.rows[rows.front()][c]);
    double a = 0.0;
    // A number column compares values, so 1 and 1.0 are equal; a word column, or a first field
    // that is not a number, compares text.
    const bool number = !w.words[c] && table_number(first, w.t.separator, a);
    for (const std::size_t r : rows) {
        const std::string_view f = trimmed(w.t.rows[r][c]);
        double b = 0.0;
        if (number ? (table_number(f, w.t.separator, b) && b != a) : f != first) return false;
    }
    return true;
}

std::string plural(std::size_t n, const std::string& word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

importresult import_table(const csvtable& table, const importoptions& options)
{
    // The result lives in w and r refers to it, so each fail call fills in the value that is
    // returned.
    work w{table, options, {}, {}, {}, {}, 0};
    importresult& r = w.r;
    if (table.names.empty() || table.rows.empty()) return fail(r, "the table holds no rows"), r;
    // Written as a negated range so that a NaN share also fails.
    if (!(options.holdout >= 0.0 && options.holdout < 1.0))
        return fail(r, "the held-out share must be at least 0 and below 1"), r;
    if (options.divide && !(std::isfinite(*options.divide) && *options.divide > 0.0))
        return fail(r, "the divisor must be a positive number"), r;
    if (!assign_roles(w)) return r;

    std::vector<std::size_t> kept;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const std::string why = row_fault(w, k);
        if (why.empty()) {
            kept.push_back(k);
        } else if (!options.drop_bad_rows) {
            return fail(r, why), r;
        } else {
            ++r.dropped;
        }
    }
    if (r.dropped > 0)
        r.notes.push_back(plural(static_cast<std::size_t>(r.dropped), "bad row") + " left out");
    if (kept.empty()) return fail(r, "no row of the table can be imported"), r;

    std::vector<std::string> classwords;
    std::vector<std::size_t> cls = classes_of(w, kept, classwords);
    if (options.interleave) {
        if (!w.classcol) return fail(r, "interleaving needs a target column of classes"), r;
        interleave(kept, cls, classwords.size());
    }
    const std::vector<bool> held = held_out(options, cls, classwords.size());
    std::vector<std::size_t> train;
    for (std::size_t k = 0; k < kept.size(); ++k)
        if (!held[k]) train.push_back(kept[k]);
    if (train.empty()) return fail(r, "no row is left for the training file"), r;
    // A requested hold-out that selects no row is an error, not an empty check file.
    if (train.size() == kept.size() && (options.holdout > 0.0 || options.every > 1))
        return fail(r, "the held-out share leaves no row for the check file"), r;

    for (std::size_t c = 0; c < table.names.size(); ++c) {
        encodedcolumn col;
        col.name = table.names[c];
        col.use = w.roles[c];
        const std::string named = "column " + quoted_name(col.name);
        if (col.use != role::ignored) {
            // The class column's words come from classes_of, so classes by number carry their
            // names or numbers as words.
            if (w.classcol == c) {
                col.words = classwords;
            } else if (w.words[c]) {
                // Words are collected from every kept row, held-out ones included, so each check
                // row's word has an input.
                for (const std::size_t k : kept) {
                    const std::string word(trimmed(table.rows[k][c]));
                    if (std::find(col.words.begin(), col.words.end(), word) == col.words.end())
                        col.words.push_back(word);
                }
            }
            // A layout divided as it stands (an image's pixels) keeps every column.
            const bool fixed = options.divide && !w.words[c];
            // A constant value is judged on the training rows only; targets and divided number
            // columns are never dropped.
            if (col.use == role::feature && !fixed && single_valued(w, c, train)) {
                col.use = role::ignored;
                col.words.clear();
                r.notes.push_back(named + " holds one value only and is left out");
            } else if (col.words.empty()) {
                col.scaling = learn_scaling(w, c, train, col.use == role::target);
                // Values near a double's limits: their span or their squares
                // overflow, and every row would scale to 0 or to no number.
                if (!std::isfinite(col.scaling.a) || !std::isfinite(col.scaling.b) ||
                    !std::isfinite(col.scaling.b - col.scaling.a))
                    return fail(r, named + " spans more than a number can hold, and cannot be scaled"), r;
            } else if (col.use == role::feature) {
                r.notes.push_back(named + " holds words: " + plural(col.words.size(), "input") +
                                  ", one per word (one-of-N)");
            }
        }
        r.encoding.columns.push_back(std::move(col));
    }
    if (r.encoding.inputs() == 0) return fail(r, "no column is left for the inputs"), r;
    if (r.encoding.inputs() > import_max_inputs)
        return fail(r, "the table gives " + std::to_string(r.encoding.inputs()) +
                           " inputs, more than the 999 a network may have"), r;
    if (r.encoding.outputs() > import_max_outputs)
        return fail(r, "the table gives " + std::to_string(r.encoding.outputs()) +
                           " outputs, more than the 999 a network may have"), r;
    const std::size_t checks = kept.size() - train.size();
    // Each file is checked on its own, so a held-out share can bring a large table under the
    // limit.
    if (train.size() > import_max_rows || checks > import_max_rows)
        return fail(r, "the table gives " + std::to_string(std::max(train.size(), checks)) +
                           " rows for one file, more than the 16380 patterns a pattern file may hold;"
                           " a held-out share moves some to the check file"), r;

    for (std::size_t k = 0; k < kept.size(); ++k) {
        const auto& fields = table.rows[kept[k]];
        std::vector<double> inputs;
        std::vector<double> desired;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const encodedcolumn& col = r.encoding.columns[c];
            if (col.use == role::ignored) continue;
            std::string field = fields[c];
            // The class column's field becomes the class's word, so encode_field makes one-of-N
            // outputs even when the table gave a number.
            if (w.classcol == c) field = classwords[cls[k]];
            std::string why;
            if (!encode_field(col, field, table.separator, col.use == role::target ? desired : inputs, why))
                return fail(r, "line " + std::to_string(table.lines[kept[k]]) + ", " + why), r;
        }
        // A pattern is its inputs followed by its desired outputs; held[k] sends the row to the
        // check file instead of the training file.
        inputs.insert(inputs.end(), desired.begin(), desired.end());
        (held[k] ? r.check : r.train).push_back(std::move(inputs));
    }
    r.ok = true;
    return r;
}
