#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/transfer.hpp"
#include "stream/object.hpp"
#include "stream/objstream.hpp"

// A stored neuron: its type number, then signal (u8) and the six reals
// gain, activation, newoutput, output, delta, prevdelta (f64 each).
inline constexpr std::size_t neuron_record_bytes = 2 + 1 + 6 * 8;

// One processing unit. `fire` computes `newoutput` from a net input; `publish`
// later makes it the `output` that the rest of the network reads, so that every
// neuron of one pass is computed from the same published outputs.
//
// The fields are read and written directly by the network, the training step,
// the programs and the network file; they are kept in this order.
class neuron : public object {
public:
    // Signal `n`, the given activation and newoutput, gain 1.0, everything else 0.0.
    explicit neuron(std::uint8_t n = 0, double activation0 = 0.0, double newoutput0 = 0.0);

    // signal := n, and both functions follow it; nothing else changes. A number
    // outside 0 .. 8 leaves the neuron without functions.
    void setsignal(std::uint8_t n);

    // activation := x; newoutput := transfer(gain * x). Without a transfer
    // function newoutput keeps its value. output never changes here.
    void fire(double x);

    void publish() { output = newoutput; }

    // Payload, 49 bytes: u8 signal, then f64 gain, activation, newoutput,
    // output, delta, prevdelta. The functions are not stored: reading sets
    // them from signal. A signal outside 0 .. 8 marks the stream damaged.
    static std::unique_ptr<neuron> load(objstream& s);
    void store(objstream& s) const;

    std::uint8_t signal = 0;                // transfer number, 0 .. 8
    transfer_function transfer = nullptr;   // signalfunction(false, signal)
    transfer_function derivative = nullptr; // signalfunction(true, signal)
    double gain = 1.0;                      // factor on the net input
    double activation = 0.0;                // net input of the last fire
    double newoutput = 0.0;                 // result of the last fire, not yet published
    double output = 0.0;                    // published output
    double delta = 0.0;                     // error term of the training step
    double prevdelta = 0.0;                 // previous delta
};
