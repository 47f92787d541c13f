/*
 * split_patterns logs the combined matrix, then calls split_columns, then logs both halves.
 * split_columns copies the trailing desired columns out of iomatrix and deletes them there.
 * write_event_line writes a training run's progress line into the log.
 */
#include "textfiles/patternintake.hpp"

#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"

void split_patterns(textfile& log, dynamat& iomatrix, dynamat& desired)
{
    log.write("IO MATRIX");
    log.writeln();
    writematrix(log, iomatrix);

    split_columns(iomatrix, desired);
    log.write("DESIRED MATRIX");
    log.writeln();
    writematrix(log, desired);
    log.write("INPUT MATRIX");
    log.writeln();
    writematrix(log, iomatrix);
}

void split_columns(dynamat& iomatrix, dynamat& desired)
{
    const std::int16_t noutput = desired.ncols();
    // With 5 columns in iomatrix and 2 in desired, ninput is 3 and columns 4 and 5 are copied to
    // desired columns 1 and 2.
    const auto ninput = static_cast<std::int16_t>(iomatrix.ncols() - noutput);
    // desired is written for every row of iomatrix.
    for (std::int16_t i = 1; i <= iomatrix.nrows(); ++i)
        for (std::int16_t j = 1; j <= noutput; ++j)
            desired.put(i, j, iomatrix.get(i, static_cast<std::int16_t>(ninput + j)));
    // The first desired column noutput times: the columns after it move up.
    for (std::int16_t k = 1; k <= noutput; ++k)
        iomatrix.deletecol(static_cast<std::int16_t>(ninput + 1));
}

void write_event_line(textfile& log, std::int32_t epoch, double errsum)
{
    log.write("Event # ");
    // Width 0 writes the epoch with no padding, so the 12-wide error sum gives the only spacing.
    log.write(format_int(epoch, 0));
    log.write(format_real(errsum, 12, 6));
    log.writeln();
}
