#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netshape.hpp"
#include "tables/csvtable.hpp"
#include "tables/tableimport.hpp"
#include "training/newnetwork.hpp"
#include "training/trainingsettings.hpp"

// nettrain train SHAPE|NET.ann DATA [options]
struct trainrequest {
    std::optional<netshape> shape; // a network to build; none: `network` is a file
    std::string network;           // as given: the shape's text or the file's name
    std::string data;
    std::string log, save, curve, check; // empty: not written / none
    trainingsettings settings;           // the maximum error, iterations, order, patience
    std::optional<double> rate;          // none: the network's start value (see traincommand)
    std::optional<double> momentum;
    std::vector<std::uint8_t> transfers; // of a built network, a number per layer after the input
    std::optional<std::uint64_t> seed; // none: the clock
};

// nettrain run NET.ann DATA [--log FILE] [--csv FILE]
struct runrequest {
    std::string network;
    std::string data;
    std::string log, csv; // empty: not written
};

// nettrain import TABLE.csv OUT.dat [options]
struct importrequest {
    std::string table;
    std::string out;
    std::string check; // empty: no check file
    csvoptions csv;
    importoptions options;
    std::string title;                              // empty: "Imported from TABLE"
    std::string parameters = "0.5 0.8 1.0 0.1 20000"; // line 2 after the count
    bool carry_encoding = true;                     // line 2 carries the table's encoding
};

// What the command line asks for. When exitcode is set, the program prints
// out and err and ends with it (--help, --version, a usage error).
struct commandline {
    enum class command { train, run, importing } what = command::train;
    trainrequest train;
    runrequest run;
    importrequest importing;
    std::optional<int> exitcode;
    std::string out; // for standard output
    std::string err; // for standard error
};

// Reads argv[1] .. argv[argc - 1]: the command, its two files and its
// options. An option's value is the next argument or follows "="; the last
// one given counts; "--" ends the options.
commandline parse_command_line(int argc, const char* const* argv);
