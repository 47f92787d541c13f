#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A transfer function or a derivative partner: one real in, one real out, no
// state. A null pointer is "no function".
using transfer_function = double (*)(double);

// The fourteen functions by their own names. They live in a namespace because
// the C library already owns the global name tanh; every other toolkit name
// is global.
namespace transfer {

double linear(double x);     // x
double arctangent(double x); // arctan(x) * 2/pi
double tanh(double x);       // (e - f) / (e + f), e = exp(x), f = 1/e
double halfsine(double x);   // sin(x), clipped to -1 and 1 beyond -pi/2 and pi/2
double step(double x);       // 1 for x >= 0 (negative zero included), else -1
double sigmoid(double x);    // 1 / (exp(-x) + 1)
double gaussian(double x);   // exp(-x * x)
double one(double x);        // 1
double zero(double x);       // 0

// Partners. The two "fast" ones take the transfer function's output y, the
// others take x itself.
double darctangent(double x);  // 1 / (x * x + 1), without the factor 2/pi
double dtanhfast(double y);    // 1 - y * y
double dhalfsine(double x);    // cos(x), 0 beyond -pi/2 and pi/2
double dsigmoidfast(double y); // (1 - y) * y
double dgaussian(double x);    // (-2 * x) * gaussian(x)

// For layered networks only (numbers 9 and 10 below). Both are exact: a
// comparison and at most one product. The partners take the output y, which
// is positive exactly where x is (0.01 * x of a negative x stays negative or
// -0.0), so the slope is 1 there and 0 or 0.01 elsewhere, x = 0 included.
double relu(double x);           // max(0, x); NaN stays NaN
double leakyrelu(double x);      // x > 0 ? x : 0.01 * x
double drelufast(double y);      // y > 0 ? 1 : 0
double dleakyrelufast(double y); // y > 0 ? 1 : 0.01

} // namespace transfer

// The transfer numbers (a neuron's `signal`), as stored in network files.
inline constexpr std::uint8_t linear_signal = 0;
inline constexpr std::uint8_t arctangent_signal = 1;
inline constexpr std::uint8_t tanh_signal = 2;
inline constexpr std::uint8_t halfsine_signal = 3;
inline constexpr std::uint8_t step_signal = 4;
inline constexpr std::uint8_t sigmoid_signal = 5;
inline constexpr std::uint8_t gaussian_signal = 6;
inline constexpr std::uint8_t one_signal = 7;
inline constexpr std::uint8_t zero_signal = 8;
// Only a layered network's layers carry these; a neuron (and so every
// backpropnet and its file) refuses them.
inline constexpr std::uint8_t relu_signal = 9;
inline constexpr std::uint8_t leakyrelu_signal = 10;
// A whole layer's function, not a neuron's: output j is exp(x_j - m) / the
// sum over the layer of exp(x_k - m), m the layer's largest net input. Only a
// layered network's output layer carries it; its partner is "one", so that
// with one-of-N targets the output error desired - output is the
// cross-entropy's gradient as it stands. Its row below holds the partner; the
// layer itself computes the outputs.
inline constexpr std::uint8_t softmax_signal = 11;

// One row per transfer number (a neuron's `signal`, 0 .. 8).
struct transfer_entry {
    std::string_view name;
    transfer_function transfer;
    transfer_function derivative;
};

inline constexpr std::array<transfer_entry, 9> transfer_table = {{
    {"linear", transfer::linear, transfer::one},
    {"arctangent", transfer::arctangent, transfer::darctangent},
    {"tanh", transfer::tanh, transfer::dtanhfast},
    {"halfsine", transfer::halfsine, transfer::dhalfsine},
    {"step", transfer::step, transfer::zero},
    {"sigmoid", transfer::sigmoid, transfer::dsigmoidfast},
    {"gaussian", transfer::gaussian, transfer::dgaussian},
    {"one", transfer::one, transfer::zero},
    {"zero", transfer::zero, transfer::zero},
}};

// The numbers a layered network's layers may carry: the table above, then
// those that only they use.
inline constexpr std::array<transfer_entry, 12> layered_transfer_table = {{
    transfer_table[0],
    transfer_table[1],
    transfer_table[2],
    transfer_table[3],
    transfer_table[4],
    transfer_table[5],
    transfer_table[6],
    transfer_table[7],
    transfer_table[8],
    {"relu", transfer::relu, transfer::drelufast},
    {"leakyrelu", transfer::leakyrelu, transfer::dleakyrelufast},
    {"softmax", transfer::linear, transfer::one},
}};

// Transfer function n (derivative false) or its partner (derivative true);
// null for n outside 0 .. 8.
transfer_function signalfunction(bool derivative, std::uint8_t n);

// The same over layered_transfer_table: null for n outside 0 .. 11.
transfer_function layered_signalfunction(bool derivative, std::uint8_t n);
