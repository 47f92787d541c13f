/*
 * Keeps the Import CSV choices for one table and recomputes their outcome on every change: a
 * reading change calls read(), which reads the table and then imports; every other setter imports
 * alone. import() requires some target and some feature column before handing the options to
 * import_table, so result_ follows the current choices. summary() and write() only read that
 * result.
 */
#include "session/importchoices.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "tables/importfiles.hpp"

namespace {

// The values of the first pattern shown before the rest is cut.
constexpr std::size_t shown_values = 12;

// Compares the last end.size() characters with end ignoring case, through unsigned char so that
// bytes above 127 never reach tolower as negatives.
bool ends_with_nocase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// The path without its extension (the last dot of the file's name).
std::string without_extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // Only a dot inside the last name that is not its first character counts: "data/iris.csv"
    // becomes "data/iris", while "a.b/c" and "dir/.hidden" stay whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return path;
    return path.substr(0, dot);
}

std::string file_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string plural(std::size_t n, const char* one, const char* many)
{
    // The singular only for exactly one: "1 row", "0 rows", "3 rows".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

bool is_table_name(std::string_view path)
{
    return ends_with_nocase(path, ".csv") || ends_with_nocase(path, ".tsv");
}

std::string default_training_file(const std::string& table_path)
{
    // For "data/iris.csv" this is "data/iris.dat", and the check file "data/iris-check.dat".
    return without_extension(table_path) + ".dat";
}

std::string default_check_file(const std::string& table_path)
{
    return without_extension(table_path) + "-check.dat";
}

// training_file and check_file are declared before path_, so they are initialized from table_path
// before it is moved into path_.
importchoices::importchoices(std::string table_path)
    : training_file(default_training_file(table_path)),
      check_file(default_check_file(table_path)), path_(std::move(table_path))
{
    read();
}

void importchoices::set_reading(const csvoptions& reading)
{
    reading_ = reading;
    read();
}

void importchoices::set_role(std::size_t column, role r)
{
    // A column the table does not have is ignored and nothing is imported again.
    if (column >= roles_.size()) return;
    roles_[column] = r;
    import();
}

void importchoices::set_scaling(tablescaling s)
{
    scaling_ = s;
    import();
}

void importchoices::set_heldout_percent(int percent)
{
    // Out-of-range percents are clamped: 75 becomes most_heldout, -5 becomes 0.
    heldout_ = std::clamp(percent, 0, most_heldout);
    import();
}

void importchoices::set_seed(std::uint32_t seed)
{
    seed_ = seed;
    import();
}

void importchoices::set_drop_bad_rows(bool drop)
{
    drop_ = drop;
    import();
}

void importchoices::set_targets_as_classes(bool classes)
{
    classes_ = classes;
    import();
}

void importchoices::read()
{
    read_ = read_csv(path_, reading_);
    // A failed read counts as a table of no columns.
    const std::size_t columns = read_.table ? read_.table->names.size() : 0;
    // Roles chosen for the columns a new reading still has are kept: only a
    // change of columns starts again from the defaults.
    if (roles_.size() != columns) {
        // Every column a feature and the last the target, so a one-column table has no feature and
        // import() refuses it.
        roles_.assign(columns, role::feature);
        if (columns > 0) roles_.back() = role::target;
    }
    import();
}

importoptions importchoices::options() const
{
    importoptions o;
    // By number: a header may hold the same name twice, or a name that is a
    // number.
    for (std::size_t k = 0; k < roles_.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        if (roles_[k] == role::target) o.targets.push_back(number);
        if (roles_[k] == role::ignored) o.ignored.push_back(number);
    }
    o.scaling = scaling_;
    // The importer takes a fraction: 20 percent becomes 0.2.
    o.holdout = heldout_ / 100.0;
    o.seed = seed_;
    o.drop_bad_rows = drop_;
    o.targets_as_classes = classes_;
    return o;
}

void importchoices::import()
{
    // Cleared first so that an early return leaves none of an earlier import's rows behind.
    result_ = importresult{};
    if (!read_.table) {
        result_.error = read_.error;
        return;
    }
    // The importer takes no targets to mean the last column: a user who
    // chose none must hear it instead.
    if (std::ranges::find(roles_, role::target) == roles_.end()) {
        result_.error = "No column is the target: choose the column the network is to answer.";
        return;
    }
    if (std::ranges::find(roles_, role::feature) == roles_.end()) {
        result_.error = "No column is a feature: choose the columns the network is given.";
        return;
    }
    result_ = import_table(*read_.table, options());
}

std::string importchoices::summary() const
{
    if (!result_.ok) return "Cannot import: " + result_.error;
    const std::size_t train = result_.train.size(), check = result_.check.size();
    // For 150 rows with 30 held out: "150 rows: 120 for training, 30 held out for checking".
    std::string s = plural(train + check, "row", "rows");
    s += check == 0 ? ", all for training"
                    : ": " + std::to_string(train) + " for training, " + std::to_string(check) +
                          " held out for checking";
    const tableencoding& e = result_.encoding;
    s += "; " + plural(static_cast<std::size_t>(e.inputs()), "input", "inputs") + ", ";
    if (const std::vector<std::string> classes = e.class_names(); !classes.empty()) {
        s += plural(classes.size(), "class", "classes") + " (";
        for (std::size_t k = 0; k < classes.size(); ++k)
            s += (k > 0 ? ", " : "") + classes[k];
        s += ")";
    } else {
        s += plural(static_cast<std::size_t>(e.outputs()), "output", "outputs");
    }
    s += ".";
    if (!result_.train.empty()) {
        const std::vector<double>& first = result_.train.front();
        const auto inputs = static_cast<std::size_t>(e.inputs());
        s += "\nFirst pattern:";
        for (std::size_t k = 0; k < first.size(); ++k) {
            // Values are cut only when more than one would be hidden: 13 values all show, 14 show
            // 12 then " ...".
            if (k == shown_values && first.size() > shown_values + 1) {
                s += " ...";
                break;
            }
            // The marker goes before the value at index inputs, parting the inputs from the values
            // that follow.
            s += (k == inputs ? "  \xE2\x86\x92 " : " ") + pattern_number(first[k]);
        }
    }
    for (const std::string& note : result_.notes)
        s += "\n" + note;
    return s;
}

std::string importchoices::write() const
{
    // Checked in order: the import itself, a training file name, then, only when rows are held
    // out, a check file name distinct from it.
    if (!result_.ok) return result_.error;
    if (training_file.empty()) return "Give the training file a name.";
    if (writes_check_file() && check_file.empty()) return "Give the check file a name.";
    if (writes_check_file() && check_file == training_file)
        return "The training file and the check file must be two files.";
    // With nothing held out the check path passed is empty.
    return write_import(path_, result_, training_file, writes_check_file() ? check_file : "",
                        file_name(path_));
}
