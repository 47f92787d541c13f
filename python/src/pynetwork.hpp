#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/numpy.h>

#include "backprop/feedforward.hpp"
#include "networkfiles/tableencoding.hpp"

// A network as Python holds it: the toolkit's network (a backpropnet or a
// layerednet, as New builds it), the random sequence its shuffles draw from,
// and the table encoding it was read with, if any.
struct pynetwork {
    std::unique_ptr<feedforward> net;
    // Where its own random sequence stands: right after its weights were
    // drawn, then after each shuffle. A run puts it into the toolkit's
    // generator for each shuffle and takes it back, so that the shuffles are
    // those nettrain draws after building the network with the same seed,
    // whatever other networks draw meanwhile.
    std::uint64_t random = 0;
    std::optional<tableencoding> encoding;
    // One call at a time: training, running and changing the weights.
    std::mutex busy;
};

// Holds a network's busy lock for one call; raises RuntimeError when another
// thread has it (a network trains on one thread at a time).
class netuse {
public:
    explicit netuse(pynetwork& n);
    netuse(const netuse&) = delete;
    netuse& operator=(const netuse&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
};

// New's network of these sizes and transfer numbers, after seeding the
// toolkit's generator when a seed is given (as nettrain --seed does), with
// this rate and momentum. ValueError for sizes or numbers out of range.
std::unique_ptr<pynetwork> build_network(const std::vector<int>& sizes,
                                         const std::vector<int>& transfers, double rate,
                                         double momentum, std::optional<std::uint64_t> seed);

// The network of a file (either kind); OSError naming the file and why not.
std::unique_ptr<pynetwork> load_network(const std::string& path);
// Writes it (with the encoding it was read with); OSError when it cannot.
void save_network(pynetwork& n, const std::string& path);

// The outputs for every row of X (patterns x outputs).
pybind11::array_t<double> predict(pynetwork& n, const pybind11::handle& X);

// The weights of each gap g: (size(g) + 1) x size(g + 1), the bias row last.
std::vector<pybind11::array_t<double>> get_weights(pynetwork& n);
// Sets them all, after checking every array's shape and numbers.
void set_weights(pynetwork& n, const pybind11::list& blocks);

// An OSError with this message.
[[noreturn]] void os_error(const std::string& message);

// A rate or momentum as nettrain takes it: 0 to 100.
double checked_factor(double x, const char* name);
