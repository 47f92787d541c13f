#pragma once

// What both sides of netbench share: the clock, the training settings, the
// shapes and their patterns.

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

namespace netbench {

using clock_type = std::chrono::steady_clock;

inline double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

constexpr double learning_rate = 1.0 / 1024.0; // 2^-10, exact in FANN's float too
constexpr double learning_momentum = 0.5;

struct shape {
    int nin, nhid, nout;
    int rounds;
};

inline constexpr shape shapes[] = {
    {2, 2, 1, 15}, {10, 20, 5, 15}, {100, 100, 10, 15}, {300, 300, 300, 15}, {999, 999, 999, 11},
};

// The shape of the file and memory tests.
inline constexpr shape biggest = shapes[std::size(shapes) - 1];

// Shapes of several hidden layers: our layered network against FANN's
// standard network of the same layers.
struct layeredshape {
    int sizes[5]; // input, hidden layers, output
    int count;    // layers used
    int rounds;
};

inline constexpr layeredshape layeredshapes[] = {
    {{2, 8, 8, 1}, 4, 15},
    {{64, 32, 16, 10}, 4, 15},
    {{100, 100, 100, 10}, 4, 15},
    {{300, 300, 300, 300}, 4, 15},
};

struct pattern {
    std::vector<double> input;   // nin values
    std::vector<double> desired; // nout values
};

// Mean squared error over the set, and the outputs of the first pattern.
struct errorreport {
    double mse = 0.0;
    std::vector<double> first;
};

inline int inputs(const shape& s) { return s.nin; }
inline int outputs(const shape& s) { return s.nout; }
inline int inputs(const layeredshape& s) { return s.sizes[0]; }
inline int outputs(const layeredshape& s) { return s.sizes[s.count - 1]; }
double connections(const shape& s);
std::string name(const shape& s);
// Every weight between adjacent layers, the biases included.
double connections(const layeredshape& s);
std::string name(const layeredshape& s);

// The four XOR patterns for 2 inputs and 1 output (2-2-1, 2-8-8-1),
// otherwise 20 patterns with inputs and targets uniform in [0, 1) from a
// fixed seed.
std::vector<pattern> makepatterns(int nin, int nout);
std::vector<pattern> makepatterns(const shape& s);

double median(std::vector<double> v);

} // namespace netbench
