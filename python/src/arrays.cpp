/*
 * Checks the numpy arrays that come in from Python and copies them into 1-based matrices.
 * checked_array raises ValueError at the first problem, checking in this order: type, dtype,
 * dimensions, rows, columns, then each number. It returns a borrowed float64 view. to_matrix
 * copies that view row by row through its strides, so any memory layout works.
 */
#include "arrays.hpp"

#include <cmath>
#include <cstring>

namespace py = pybind11;

void value_error(const std::string& message) { throw py::value_error(message); }

namespace {

std::string dtype_name(const py::array& a) { return py::str(a.dtype()).cast<std::string>(); }

std::string plural(long n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

} // namespace

py::array_t<double> checked_array(const py::handle& obj, const arrayform& form)
{
    const std::string name = form.name;
    if (!py::isinstance<py::array>(obj))
        value_error(name + " must be a numpy array of float64, not " +
                    py::str(py::type::of(obj).attr("__name__")).cast<std::string>());
    const py::array a = py::reinterpret_borrow<py::array>(obj);
    // is() matches the very same dtype object; equal() also accepts a distinct dtype object
    // equivalent to float64.
    if (!a.dtype().is(py::dtype::of<double>()) && !a.dtype().equal(py::dtype::of<double>()))
        value_error(name + " must hold float64 numbers, not " + dtype_name(a) + " (convert it with " +
                    name + ".astype(numpy.float64))");
    // A 1-D array passes only where the form allows it and one column is expected; it is then read
    // as rows x 1, so shape (5,) becomes 5 rows of one column.
    const bool column = form.single_column_1d && form.columns == 1 && a.ndim() == 1;
    if (a.ndim() != 2 && !column)
        value_error(name + " must have 2 dimensions (one row per pattern), not " +
                    std::to_string(a.ndim()) +
                    (a.ndim() == 1 ? " (a single pattern is X.reshape(1, -1))" : ""));
    const long rows = static_cast<long>(a.shape(0));
    const long cols = column ? 1 : static_cast<long>(a.shape(1));
    if (rows < 1) value_error(name + " is empty: it holds no patterns");
    if (rows > most_patterns)
        value_error(name + " holds " + std::to_string(rows) + " patterns, more than the " +
                    std::to_string(most_patterns) + " a run takes");
    if (cols != form.columns)
        value_error(name + " has " + plural(cols, "column") + "; the network has " +
                    std::to_string(form.columns) + " " + form.what);
    py::array_t<double> view = py::reinterpret_borrow<py::array_t<double>>(a);
    const char* base = static_cast<const char*>(a.data());
    // A column has no second stride, and j stays 0 there, so 0 serves.
    const py::ssize_t s0 = a.strides(0), s1 = column ? 0 : a.strides(1);
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j) {
            double x;
            // memcpy rather than a pointer cast, because a strided element need not be aligned for
            // double.
            std::memcpy(&x, base + i * s0 + j * s1, sizeof x);
            if (!std::isfinite(x))
                value_error(name + " holds " + (std::isnan(x) ? "NaN" : "an infinity") + " at row " +
                            std::to_string(i) + ", column " + std::to_string(j) +
                            ": every number must be finite");
        }
    return view;
}

std::unique_ptr<dynamat> to_matrix(const py::array_t<double>& a, int columns)
{
    // The cast relies on checked_array having kept rows at most most_patterns, 16380, which fits
    // in int16.
    const auto rows = static_cast<std::int16_t>(a.shape(0));
    auto m = std::make_unique<dynamat>(rows, static_cast<std::int16_t>(columns));
    const char* base = reinterpret_cast<const char*>(a.data());
    const py::ssize_t s0 = a.strides(0), s1 = a.ndim() == 2 ? a.strides(1) : 0;
    for (std::int16_t i = 0; i < rows; ++i) {
        // Matrix rows are 1-based while numpy's are 0-based, so numpy row i fills matrix row i+1.
        double* row = m->row(static_cast<std::int16_t>(i + 1)).data();
        for (int j = 0; j < columns; ++j)
            std::memcpy(&row[j], base + i * s0 + j * s1, sizeof(double));
    }
    return m;
}
