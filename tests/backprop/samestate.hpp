/*
 * Compares two backprop networks bit for bit, for use in test assertions. It checks the neuron
 * counts first, then each neuron's six double values and its signal, then the sizes and entries of
 * the weights and lastchange matrices. It stops at the first difference and returns a message that
 * names it.
 */
#pragma once

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "backprop/backpropnet.hpp"

// Success when both networks hold the same bits in every value of every
// neuron, every weight and every lastchange entry (NaN included); otherwise
// the first difference.
inline ::testing::AssertionResult samestate(const backpropnet& a, const backpropnet& b)
{
    // Comparing bit patterns instead of values makes a NaN equal to an identical NaN and tells -0
    // from +0, which == would not do.
    const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    if (a.count() != b.count()) return ::testing::AssertionFailure() << "neuron counts differ";
    // Neurons are numbered from 1 to count. Because the counts were already found equal, the same
    // range is valid for b.
    for (std::int16_t i = 1; i <= a.count(); ++i) {
        const neuron& p = a.neuron_at(i);
        const neuron& q = b.neuron_at(i);
        const struct {
            const char* name;
            double x, y;
        } values[] = {{"activation", p.activation, q.activation},
                      {"newoutput", p.newoutput, q.newoutput},
                      {"output", p.output, q.output},
                      {"delta", p.delta, q.delta},
                      {"prevdelta", p.prevdelta, q.prevdelta},
                      {"gain", p.gain, q.gain}};
        for (const auto& v : values)
            if (bits(v.x) != bits(v.y))
                return ::testing::AssertionFailure()
                       << "neuron " << i << " " << v.name << ": " << v.x << " vs " << v.y;
        // The signal is not one of the doubles, so it is compared by value outside the bit loop.
        if (p.signal != q.signal)
            return ::testing::AssertionFailure() << "neuron " << i << " signal";
    }
    const struct {
        const char* name;
        const dynamat* x;
        const dynamat* y;
    } matrices[] = {{"weights", a.weights.get(), b.weights.get()},
                    {"lastchange", a.lastchange.get(), b.lastchange.get()}};
    for (const auto& m : matrices) {
        // Sizes are checked before entries so that looping over x's rows and columns stays inside
        // y. Both networks must hold non-null weights and lastchange matrices.
        if (m.x->nrows() != m.y->nrows() || m.x->ncols() != m.y->ncols())
            return ::testing::AssertionFailure() << m.name << " sizes differ";
        for (std::int16_t i = 1; i <= m.x->nrows(); ++i)
            for (std::int16_t j = 1; j <= m.x->ncols(); ++j) {
                // Rows are numbered from 1, but row(i).data() is a 0-based array, hence j - 1.
                const double x = m.x->row(i).data()[j - 1];
                const double y = m.y->row(i).data()[j - 1];
                if (bits(x) != bits(y))
                    return ::testing::AssertionFailure()
                           << m.name << "(" << i << ", " << j << "): " << x << " vs " << y;
            }
    }
    return ::testing::AssertionSuccess();
}
