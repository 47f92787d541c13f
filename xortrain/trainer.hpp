#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backprop/backpropnet.hpp"
#include "textfiles/textfile.hpp"
#include "textwindow.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

// The console trainer's whole run: data intake, training and report. Its
// files are fixed and relative to the current folder.
class trainer {
public:
    // With a seed, the run starts the generator from it instead of the clock.
    explicit trainer(textwindow& window, std::optional<std::uint64_t> seed = std::nullopt)
        : window_(window), seed_(seed)
    {
    }

    // Runs the program to its end and gives the exit code (0 or 1).
    int run();

    // Writes out what the log holds so far; used by the run-time error report,
    // which ends the program without unwinding.
    void flush_log() { logfile_.flush(); }

private:
    // The steps of run, in their order. A step that gives false has set the
    // exit code, and the run ends there.
    bool open_files();      // xor.dat for reading, bp2.log emptied for writing
    void read_parameters(); // title and parameter line, to the log and the window
    bool count_patterns();  // refuses a file with no pattern lines or too many
    void make_matrices();
    bool build_network();         // first weights to the log
    void read_and_log_matrices(); // the IO, desired and input matrices
    void train();
    void report();        // final weights and answers to the log; both files closed
    void memory_report(); // free memory, clean-up, the wait for Enter

    // The parameter lines, with beforemaxerr between Kmod and " Maxerr= ".
    std::string parameter_text(std::string_view beforemaxerr) const;
    void close_files();

    // Acts on one key during training; false when the key ends it.
    bool obey(char key);
    void save_network();
    void reload_network();

    textwindow& window_;
    std::optional<std::uint64_t> seed_;
    textfile datafile_; // "xor.dat", open for reading
    textfile logfile_;  // "bp2.log", created or truncated
    int exitcode_ = 0;

    // Run parameters, from line 2 of the data file.
    std::int16_t patterncount = 0; // first the stated count, then the lines found
    double Lcoeff = 0.0;
    double Momentum = 0.0;
    double Kmod = 0.0; // reported only
    double Maxerr = 0.0;
    std::int16_t Maxcount = 0;

    // Pattern matrices: iomatrix loses its third column and then serves as
    // the input matrix (patterncount x 2).
    std::unique_ptr<dynamat> desiredmatrix; // patterncount x 1
    std::unique_ptr<dynavec> errorvector;   // one output error per output neuron
    std::unique_ptr<dynamat> iomatrix;      // patterncount x 3, then x 2

    std::unique_ptr<backpropnet> network;
    std::int32_t startmem = 0; // free heap at start, bytes
};
