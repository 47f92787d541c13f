// nettrain: trains small backpropagation networks from the command line, as
// gnat3's Train and Run do, for scripts, servers and terminals.

#include <cstdio>

#include "backprop/startup.hpp"
#include "commandline.hpp"
#include "importcommand.hpp"
#include "runcommand.hpp"
#include "stream/writesignals.hpp"
#include "traincommand.hpp"
#include "training/runerrors.hpp"

int main(int argc, char* argv[])
{
    init_toolkit();
    ignore_write_signals();
    // A log that cannot be written is told in one line, not a run-time report.
    record_run_errors();

    const commandline c = parse_command_line(argc, argv);
    if (c.exitcode) {
        std::fputs(c.out.c_str(), stdout);
        std::fputs(c.err.c_str(), stderr);
        return *c.exitcode;
    }
    switch (c.what) {
    case commandline::command::train: return train_command(c.train);
    case commandline::command::importing: return import_command(c.importing);
    case commandline::command::run: break;
    }
    return run_command(c.run);
}
