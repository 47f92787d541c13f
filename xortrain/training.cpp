// The console trainer's network, training loop, keyboard commands and report.

#include "core/neterror.hpp"
#include "core/transfer.hpp"
#include "free_heap.hpp"
#include "networkfiles/networkfile.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternintake.hpp"
#include "training/epochorder.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"
#include "trainer.hpp"
#include "vectors/vecerror.hpp"

namespace {

// Builds a network with two inputs, two sigmoid hidden neurons and one linear output from the
// file's learning coefficient and momentum, then trains it epoch by epoch over the patterns in
// file order. Each epoch adds the pattern count to an event counter, logs progress at fixed
// intervals, redraws one status line and may act on a single key. Training stops on small error,
// on too many events or on a quit key. The log then gets the final weights and each pattern's
// response, and the window reports heap use before waiting for Enter.
constexpr std::int16_t ninputs = 2, nhiddens = 2, noutputs = 1;
constexpr double start_shake = 0.5;
constexpr std::int32_t epochs_per_progress_line = 5;
constexpr int status_column = 1, status_row = 9;
constexpr double small_shake = 1.0, big_shake = 3.0;
constexpr double slower = 0.7, faster = 1.3;
constexpr const char* networkfile = "net.stm";

} // namespace

bool trainer::build_network()
{
    try {
        network = std::make_unique<backpropnet>(ninputs, nhiddens, noutputs, Lcoeff, Momentum);
    } catch (const std::bad_alloc&) {
        network.reset();
    }
    // A failed build can show up as neterror or as a bad_alloc; either way the run ends with exit
    // code 1.
    if (neterror != 0 || !network) {
        showneterror();
        network.reset();
        exitcode_ = 1;
        return false;
    }
    network->shake(start_shake);
    network->setfieldsignal(network->hiddenfield, sigmoid_signal);
    network->setfieldsignal(network->outfield, linear_signal);
    writematrix(logfile_, *network->weights);
    showvecerror();
    showneterror();
    return true;
}

void trainer::train()
{
    std::int32_t eventcount = 0; // 32-bit: a large Maxcount cannot wrap it
    double errsum = 0.0;
    double lasterr = 0.0;
    // With 4 patterns this is 20; eventcount goes 4, 8, … 20, so a line is logged every fifth
    // epoch. It relies on count_patterns refusing zero patterns, or the modulo below would divide
    // by zero.
    const std::int32_t progressinterval = std::int32_t{patterncount} * epochs_per_progress_line;
    // Patterns in file order: the order of a run that never shuffles.
    const epochorder order(patterncount);
    trainingwatch nowatch; // keys are read between epochs, below
    do {
        errsum = train_epoch(*network, *iomatrix, *desiredmatrix, *errorvector, order, nowatch)
                     .summed;
        eventcount += patterncount;
        if (eventcount % progressinterval == 0) {
            write_event_line(logfile_, eventcount, errsum);
        }
        window_.gotoxy(status_column, status_row);
        window_.write(format_int(eventcount, 10));
        window_.write(format_real(errsum, 20, 14));
        window_.write(format_real(network->learnrate, 20, 10));
        window_.write("\r");
        // The error vector is 1-based and is zeroed so the next epoch starts from no error.
        for (std::int16_t i = 1; i <= errorvector->count(); ++i)
            errorvector->put(i, 0.0);
        lasterr = errsum;
        errsum = 0.0;
        // keypressed polls a terminal at most every 15 ms, so readkey does not block here; without
        // a terminal each epoch takes one byte of standard input as its key.
        if (window_.keypressed() && !obey(window_.readkey())) return;
    } while (!(lasterr < Maxerr || eventcount > Maxcount));
}

bool trainer::obey(char key)
{
    switch (key) {
    case 'w': save_network(); break;
    case 'r': reload_network(); break;
    case 's': network->shake(small_shake); break;
    case 'S': network->shake(big_shake); break;
    // The rate is scaled, not stepped: 0.5 becomes 0.35 with 'l' or 0.65 with 'L'.
    case 'l': network->learnrate *= slower; break;
    case 'L': network->learnrate *= faster; break;
    case 'q':
    case 'Q': window_.writeline("         Stopped..."); return false;
    default: break;
    }
    return true;
}

void trainer::save_network()
{
    // Through a temporary file: a failed save leaves the previous net.stm whole.
    const networkfile_result saved = write_network_file(networkfile, *network);
    if (!saved.ok) window_.writeline("Could not save NET.STM: " + saved.reason);
}

void trainer::reload_network()
{
    // A file that cannot be read leaves the current network training.
    networkfile_read read = read_network_file(networkfile);
    if (!read.network) {
        window_.writeline("Could not read NET.STM (" + read.reason + "); training goes on.");
        return;
    }
    // The move assignment frees the old network; training goes on with the loaded one.
    network = std::move(read.network);
}

void trainer::report()
{
    writetitle(logfile_, "Final Weights");
    writematrix(logfile_, *network->weights);
    writetitle(logfile_, "Network response: ");
    window_.endline();
    window_.writeline("Updating logfile...");
    for (std::int16_t k = 1; k <= patterncount; ++k) {
        dynavec* inputrow = nullptr;
        // By now iomatrix holds only the two input columns, so each row fits the network's inputs.
        iomatrix->getrow(k, inputrow);
        network->run(*inputrow);
        logfile_.writeln();
        write_response(logfile_, *inputrow, *network, true);
    }
    window_.endline();
    close_files();
}

void trainer::memory_report()
{
    window_.write(format_int(free_heap(), 0));
    window_.write(" after initialized");
    window_.endline();
    window_.endline();
    // Widened to 64 bits so the difference cannot overflow.
    window_.write(format_int(std::int64_t{startmem} - free_heap(), 0));
    window_.write(" USED");
    window_.endline();
    window_.writeline("Cleaning up...");
    network.reset();
    errorvector.reset();
    desiredmatrix.reset();
    iomatrix.reset();
    window_.endline();
    const std::int32_t free = free_heap();
    window_.write(format_int(free, 0));
    window_.write(" after cleanup ");
    // Whatever the starting heap exceeds the heap left after every matrix and the network are
    // released is reported as lost.
    window_.write(format_real(static_cast<double>(std::int64_t{startmem} - free), 8, 0));
    window_.write(" lost");
    window_.endline();
    window_.writeline("Press return...");
    window_.readline();
    window_.writeline("Done.");
}
