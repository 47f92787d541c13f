/*
 * Gives netbench its shape arithmetic and names, the training patterns both networks share, and
 * the median that sums up each side's timed rounds.
 */
#include "netbench_common.hpp"

#include <algorithm>
#include <cstddef>
#include <random>

namespace netbench {

double connections(const shape& s)
{
    // The +1 counts each layer's bias. For example, 2-2-1 gives (2+1)*2 + (2+1)*1 = 9.
    return static_cast<double>(s.nin + 1) * s.nhid + static_cast<double>(s.nhid + 1) * s.nout;
}

std::string name(const shape& s)
{
    return std::to_string(s.nin) + "-" + std::to_string(s.nhid) + "-" + std::to_string(s.nout);
}

double connections(const layeredshape& s)
{
    double n = 0.0;
    // Sums over each pair of adjacent layers, so 2-8-8-1 gives 3*8 + 9*8 + 9*1 = 105.
    for (int l = 0; l + 1 < s.count; ++l)
        n += static_cast<double>(s.sizes[l] + 1) * s.sizes[l + 1];
    return n;
}

std::string name(const layeredshape& s)
{
    std::string n = std::to_string(s.sizes[0]);
    for (int l = 1; l < s.count; ++l) {
        n += '-';
        n += std::to_string(s.sizes[l]);
    }
    return n;
}

std::vector<pattern> makepatterns(const shape& s) { return makepatterns(s.nin, s.nout); }

std::vector<pattern> makepatterns(int nin, int nout)
{
    // These are the four XOR patterns.
    if (nin == 2 && nout == 1)
        return {{{0, 0}, {0}}, {{0, 1}, {1}}, {{1, 0}, {1}}, {{1, 1}, {0}}};
    // The fixed seed 11 gives every run and both networks the same 20 patterns.
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<pattern> patterns(20);
    for (pattern& p : patterns) {
        p.input.resize(static_cast<std::size_t>(nin));
        p.desired.resize(static_cast<std::size_t>(nout));
        for (double& x : p.input)
            x = unit(gen);
        for (double& x : p.desired)
            x = unit(gen);
    }
    return patterns;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    // An even count averages the two middle values, so {1, 3, 5, 7} gives m = 2 and a median of 4.
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

} // namespace netbench
