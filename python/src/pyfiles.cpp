#include "pyfiles.hpp"

#include <mutex>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "arrays.hpp"
#include "pynetwork.hpp"
#include "tables/importfiles.hpp"
#include "tables/tableimport.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "toolkitlock.hpp"
#include "training/linescan.hpp"
#include "training/patterncheck.hpp"
#include "training/patternlines.hpp"
#include "training/patternset.hpp"
#include "training/runerrors.hpp"

namespace py = pybind11;

namespace {

bool refuse_longer(const std::string&) { return false; }

// The numbers on the first pattern line (after the title and line 2).
int first_line_numbers(const std::string& path)
{
    int numbers = -1;
    scan_lines(path, [&numbers](std::int32_t line, std::string_view text) {
        if (line <= 2) return true;
        const auto tokens = line_tokens(text);
        if (tokens.empty()) return true;
        numbers = static_cast<int>(tokens.size());
        return false;
    });
    return numbers;
}

// The classes line 2 names after "classes:", up to "scaling:".
std::optional<int> named_classes(const std::string& path)
{
    const std::optional<std::string> line = read_second_line(path);
    if (!line) return std::nullopt;
    // Counts only the tokens strictly between "classes:" and "scaling:", since in turns on after
    // the classes: token is passed; "classes: a b c scaling: minmax" gives 3.
    int count = 0;
    bool in = false;
    for (const std::string_view t : line_tokens(*line)) {
        if (t == "scaling:") break;
        if (in) ++count;
        if (t == "classes:") in = true;
    }
    if (!in || count == 0) return std::nullopt;
    return count;
}

// Matrix rows are numbered from 1 and each row's data from 0; the array is filled in C order.
py::array_t<double> to_array(const dynamat& m)
{
    py::array_t<double> a({static_cast<py::ssize_t>(m.nrows()), static_cast<py::ssize_t>(m.ncols())});
    double* o = a.mutable_data();
    for (std::int16_t i = 1; i <= m.nrows(); ++i)
        for (std::int16_t j = 0; j < m.ncols(); ++j)
            *o++ = m.row(i).data()[j];
    return a;
}

// Takes columns from to from + count - 1 of every row, so a row of nin + nout values splits into X
// (from 0) and Y (from nin); no rows gives shape (0, count).
py::array_t<double> rows_array(const std::vector<std::vector<double>>& rows, std::size_t from,
                               std::size_t count)
{
    py::array_t<double> a({static_cast<py::ssize_t>(rows.size()), static_cast<py::ssize_t>(count)});
    double* o = a.mutable_data();
    for (const auto& r : rows)
        for (std::size_t j = 0; j < count; ++j)
            *o++ = r[from + j];
    return a;
}

} // namespace

py::tuple read_patterns(const std::string& path, std::optional<int> n_inputs,
                        std::optional<int> n_outputs)
{
    patternset set;
    std::string why;
    bool unreadable = false;
    {
        // Nothing in this block touches Python objects, so the GIL can be given up while the
        // shared reader state is held under the lock.
        py::gil_scoped_release free;
        std::lock_guard<std::mutex> hold(toolkit_lock());
        if (!n_outputs) n_outputs = named_classes(path);
        const int numbers = n_inputs ? 0 : first_line_numbers(path);
        textfile f;
        if (!n_outputs) {
            why = "the file names no classes on line 2: give n_outputs";
        } else if (*n_outputs < 1 || *n_outputs > 999 || (n_inputs && (*n_inputs < 1 || *n_inputs > 999))) {
            why = "a network has 1 to 999 inputs and outputs";
        } else if (!n_inputs && numbers <= *n_outputs) {
            if (numbers < 0) unreadable = true;
            why = numbers < 0 ? "cannot be read or holds no patterns"
                              : "its first pattern line holds " + std::to_string(numbers) +
                                    " numbers, not more than the " +
                                    std::to_string(*n_outputs) + " outputs";
        } else if (openread(f, path) != 0) {
            ioresult();
            unreadable = true;
            why = "cannot be opened";
        } else {
            const int nin = n_inputs ? *n_inputs : numbers - *n_outputs;
            std::int16_t count = 0;
            // The shape is checked only when the lines could be counted; a failure with no reason
            // of its own falls back to "cannot be read".
            patterncheck look = count_pattern_lines(f, count);
            if (look.ok()) look = check_pattern_shape(path, count, nin, *n_outputs, true, refuse_longer);
            if (!look.ok()) {
                unreadable = look.result() == patterncheck::outcome::unreadable;
                why = look.why().empty() ? "cannot be read" : look.why();
            } else if (read_patternset(f, count, nin, *n_outputs, nullptr, set) != readoutcome::read) {
                why = "its patterns cannot be read";
            }
            // The input/output result and run error are process-wide, so they are taken here while
            // the lock is still held.
            f.close();
            ioresult();
            take_run_error();
        }
    }
    // os_error throws, so an unreadable file raises OSError and every other failure raises
    // ValueError.
    if (!why.empty()) {
        if (unreadable) os_error(path + ": " + why);
        value_error(path + ": " + why);
    }
    return py::make_tuple(to_array(*set.inputs), to_array(*set.desired));
}

py::dict import_csv(const importargs& a)
{
    csvoptions csv;
    // An empty separator leaves it to be found from the file; any string other than these three is
    // refused.
    if (a.separator == "\t" || a.separator == "," || a.separator == ";")
        csv.separator = a.separator[0];
    else if (!a.separator.empty())
        value_error("separator must be ',', ';', '\\t' or None (found from the file)");
    if (a.header) csv.header = *a.header ? csvoptions::header::yes : csvoptions::header::no;
    importoptions o;
    o.targets = a.targets;
    o.ignored = a.ignored;
    if (a.scaling == "minmax") o.scaling = tablescaling::minmax;
    else if (a.scaling == "symmetric") o.scaling = tablescaling::symmetric;
    else if (a.scaling == "standard") o.scaling = tablescaling::standard;
    else value_error("scaling must be 'minmax', 'symmetric' or 'standard', not '" + a.scaling + "'");
    // Written as a negated range test so that NaN fails too: 0.0 and 0.2 pass, 1.0 and NaN are
    // refused.
    if (!(a.holdout >= 0.0 && a.holdout < 1.0)) value_error("holdout must be from 0 up to (not including) 1");
    o.holdout = a.holdout;
    o.seed = a.seed;
    o.drop_bad_rows = a.drop_bad_rows;
    o.class_numbers = a.class_numbers;

    csvread read;
    importresult r;
    std::string written;
    {
        // The write runs only when the table was read, the import succeeded and an output path is
        // given.
        py::gil_scoped_release free;
        std::lock_guard<std::mutex> hold(toolkit_lock());
        read = read_csv(a.path, csv);
        if (read.table) r = import_table(*read.table, o);
        if (read.table && r.ok && !a.out.empty()) {
            importwrite how;
            how.title = a.title.empty() ? "Imported from " + a.path : a.title;
            written = write_import(a.path, r, a.out, a.check_out, how);
        }
    }
    // Raised in the order the steps ran; a non-empty written holds the write's error message.
    if (!read.table) os_error(read.error);
    if (!r.ok) value_error(a.path + ": " + r.error);
    if (!written.empty()) os_error(written);

    // Each train and check row holds the encoded inputs followed by the encoded outputs, so both
    // are split at nin.
    const auto nin = static_cast<std::size_t>(r.encoding.inputs());
    const auto nout = static_cast<std::size_t>(r.encoding.outputs());
    py::dict d;
    d["X"] = rows_array(r.train, 0, nin);
    d["Y"] = rows_array(r.train, nin, nout);
    d["X_check"] = rows_array(r.check, 0, nin);
    d["Y_check"] = rows_array(r.check, nin, nout);
    d["class_names"] = r.encoding.class_names();
    d["notes"] = r.notes;
    d["dropped"] = r.dropped;
    d["encoding"] = encoding_words(r.encoding);
    py::list columns;
    for (const encodedcolumn& c : r.encoding.columns) {
        py::dict col;
        col["name"] = c.name;
        col["role"] = c.use == encodedcolumn::role::feature  ? "feature"
                      : c.use == encodedcolumn::role::target ? "target"
                                                             : "ignored";
        col["words"] = c.words;
        // Indexed by the scaling rule's numeric value; the tuple adds the rule's parameters a and
        // b.
        const char* rules[] = {"none", "minmax", "symmetric", "standard"};
        col["scaling"] = py::make_tuple(rules[static_cast<int>(c.scaling.rule)], c.scaling.a, c.scaling.b);
        columns.append(col);
    }
    d["columns"] = columns;
    return d;
}
