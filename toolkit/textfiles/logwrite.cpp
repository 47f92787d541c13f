/*
 * Each write is followed by io_check, so a failure is reported once and the function then stops
 * writing.
 */
#include "textfiles/logwrite.hpp"

#include "textfiles/runerror.hpp"

void writetitle(textfile& f, std::string_view title)
{
    f.writeln();
    if (!io_check()) return;
    f.write(title);
    if (!io_check()) return;
    f.writeln();
    if (!io_check()) return;
    f.writeln();
    io_check();
}

void writematrix(textfile& f, const dynamat& m)
{
    // The dynamat overload adapts the matrix to the element-function form, narrowing the 1-based
    // indices to int16.
    writematrix(f, m.nrows(), m.ncols(), [&m](int i, int j) {
        return m.get(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j));
    });
}

void writematrix(textfile& f, int nrows, int ncols, const std::function<double(int, int)>& at)
{
    for (int i = 1; i <= nrows; ++i) {
        for (int j = 1; j <= ncols; ++j) {
            f.write_real(at(i, j), 8, 4);
            if (!io_check()) return;
        }
        f.writeln();
        if (!io_check()) return;
    }
    f.writeln();
    io_check();
}

void writevector(textfile& f, std::int16_t width, const dynavec& v)
{
    int batch = width / 10;
    if (batch < 1) batch = 1; // a narrower width would never finish
    int remaining = v.count();
    int done = 0;
    while (remaining > 0) {
        // The last batch is cut to what is left: width 35 gives batches of 3, so 7 elements go out
        // as 3, 3 and 1.
        if (remaining < batch) batch = remaining;
        for (int k = 1; k <= batch; ++k) {
            f.write_real(v.get(static_cast<std::int16_t>(done + k)), 8, 2);
            if (!io_check()) return;
        }
        remaining -= batch;
        done += batch;
    }
}
