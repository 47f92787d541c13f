// Start-up and data intake of the console trainer: title and parameters from
// the data file, the pattern matrices, and the start of the log.

#include <sys/stat.h>

#include <string>

#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternintake.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/runerror.hpp"
#include "textfiles/textopen.hpp"
#include "trainer.hpp"

namespace {
// The pattern columns are fixed: two inputs, then the desired output.
constexpr std::int16_t io_columns = 3;

// Why bp2.log could not be opened, where the name itself shows it: the log is
// never a FIFO or a terminal, whose writes could hold the run for ever.
std::string log_refusal()
{
    struct stat info {};
    if (::stat("bp2.log", &info) != 0 || S_ISREG(info.st_mode)) return "";
    return S_ISDIR(info.st_mode) ? ": it is a folder" : ": it is not a regular file";
}
} // namespace

bool trainer::open_files()
{
    if (openread(datafile_, "xor.dat") != 0) {
        window_.writeline("Could not open XOR.DAT");
        exitcode_ = 1;
        return false;
    }
    // Emptying the log must never empty the patterns: the same file under
    // another name (a link) is refused like a log that cannot be created.
    if (datafile_.sameas("bp2.log")) {
        window_.writeline("Could not open BP2.LOG: it is the data file XOR.DAT");
        exitcode_ = 1;
        return false;
    }
    if (openrewrite(logfile_, "bp2.log") != 0) {
        window_.writeline("Could not open BP2.LOG" + log_refusal());
        exitcode_ = 1;
        return false;
    }
    return true;
}

void trainer::read_parameters()
{
    const std::string titleline = datafile_.read_line();
    logfile_.write(titleline);
    logfile_.writeln();

    // Not checked one by one: a bad token stays pending, the later reads give
    // 0, and the first checked write to the log reports it.
    patterncount = datafile_.read_int();
    Lcoeff = datafile_.read_real();
    Momentum = datafile_.read_real();
    Kmod = datafile_.read_real();
    Maxerr = datafile_.read_real();
    Maxcount = datafile_.read_int();
    datafile_.readln();

    // The same items in the log and the window, the window breaking the line
    // before Maxerr.
    writetitle(logfile_, " ");
    logfile_.write(parameter_text(""));
    logfile_.writeln();
    writetitle(logfile_, " ");
    window_.writeline(parameter_text("\r\n"));
}

bool trainer::count_patterns()
{
    window_.writeline("Examining data...");
    patterncount = countlines(datafile_);
    datafile_.readln();
    datafile_.readln();
    if (patterncount == 0) {
        // Training divides by the pattern count: refuse the file instead.
        window_.writeline("XOR.DAT holds no pattern lines: nothing to train on.");
        close_files();
        exitcode_ = 1;
        return false;
    }
    if (patterncount > max_pattern_lines) {
        // The matrices stop at max_pattern_lines rows; training past them would
        // use rows that do not exist.
        window_.writeline("XOR.DAT holds more than " + format_int(max_pattern_lines, 0) +
                          " pattern lines: too many to train on.");
        close_files();
        exitcode_ = 1;
        return false;
    }
    return true;
}

void trainer::make_matrices()
{
    window_.writeline("Initializing structures...");
    desiredmatrix = std::make_unique<dynamat>(patterncount, 1);
    errorvector = std::make_unique<dynavec>(1, 1);
    iomatrix = std::make_unique<dynamat>(patterncount, io_columns);
}

std::string trainer::parameter_text(std::string_view beforemaxerr) const
{
    return format_int(patterncount, 8) + " lines  of IO data. " + "\r\n" +
           "Lcoeff= " + format_real(Lcoeff, 8, 2) + " Momentum= " + format_real(Momentum, 8, 2) +
           " Kmod    = " + format_real(Kmod, 6, 2) + std::string(beforemaxerr) +
           " Maxerr= " + format_real(Maxerr, 8, 6) + " Maxcount= " + format_int(Maxcount, 5);
}

void trainer::read_and_log_matrices()
{
    readmatrix(datafile_, *iomatrix); // a bad number leaves its element at 0
    split_patterns(logfile_, *iomatrix, *desiredmatrix);
}

void trainer::close_files()
{
    datafile_.close();
    logfile_.close();
    // The log's last text is written out only now: a failure here is a failed
    // log write like any other, never a quiet success.
    io_check();
}
