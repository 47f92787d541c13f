#pragma once

// The networks whose hidden and output layers are both narrower than a
// vector, their run and learn written out for each shape; runpass.cpp and
// learnpass.cpp inline them into run and learn. The plain algorithm they must
// match to the bit is tests/backprop/literal_backprop.hpp.

#include <cstdint>

#include "backprop/backpropnet.hpp"
#include "backprop/layersteps.hpp"
#include "core/neterror.hpp"
#include "vectors/dynavec.hpp"

// Local to each file that includes it: each shape is then a function of that
// file alone, which the compiler inlines into its one caller (run or learn);
// under a name shared between files, GCC leaves every shape's run out of line.
namespace {

using namespace backprop_steps;

// Networks whose hidden and output layers both hold fewer neurons than a
// vector (NH and NO of 1 .. 3): a tiny network is nothing but overhead
// around a few dozen operations, so run and learn are written out for each
// such shape, with the sums in registers and the deltas in locals (which no
// weight store can touch). The sums and steps are those of the wide paths,
// in the same order.
template <int NH, int NO> struct narrow_net {
    static double* weights_of(backpropnet& net, int i)
    {
        return net.weights->row(static_cast<std::int16_t>(i)).data();
    }
    static double* changes_of(backpropnet& net, int i)
    {
        return net.lastchange->row(static_cast<std::int16_t>(i)).data();
    }
    static neuron& nth(backpropnet& net, int i)
    {
        return net.neuron_at(static_cast<std::int16_t>(i));
    }

    static void run(backpropnet& net, const dynavec& input)
    {
        const int nin = net.ninput;
        const int n = net.count();
        const int hidcol = nin; // 0-based column of the first hidden neuron
        const int outcol = nin + NH;

        // Each input fired (unless the pattern's length is wrong: code 8 and
        // the inputs keep their values) and published, then its terms added
        // to the hidden sums, source by source as in every other path.
        const bool fits = net.infield->count() == input.count();
        if (!fits) neterror = neterror_data_length;
        const int nx = fits ? input.count() : 0;
        const double* x = input.data();
        double t[NH];
        for (int d = 0; d < NH; ++d)
            t[d] = 0.0;
        for (int i = 1; i <= nin; ++i) {
            neuron& m = nth(net, i);
            if (i <= nx) fire_inline(m, x[i - 1]);
            m.publish();
            const double y = m.output;
            const double* w = weights_of(net, i) + hidcol;
            for (int d = 0; d < NH; ++d)
                t[d] = t[d] + y * w[d];
        }
        neuron& offset = nth(net, n);
        offset.publish();
        const double one = offset.output;
        const double* woff = weights_of(net, n);

        neuron* hidden[NH];
        double u[NO];
        for (int o = 0; o < NO; ++o)
            u[o] = 0.0;
        for (int d = 0; d < NH; ++d) {
            hidden[d] = &nth(net, nin + 1 + d);
            fire_inline(*hidden[d], t[d] + one * woff[hidcol + d]);
            hidden[d]->publish();
        }
        for (int d = 0; d < NH; ++d) {
            const double y = hidden[d]->output;
            const double* w = weights_of(net, nin + 1 + d) + outcol;
            for (int o = 0; o < NO; ++o)
                u[o] = u[o] + y * w[o];
        }
        for (int o = 0; o < NO; ++o) {
            neuron& m = nth(net, nin + NH + 1 + o);
            fire_inline(m, u[o] + one * woff[outcol + o]);
            m.publish();
        }
    }

    static void learn(backpropnet& net, const dynavec& errorvector)
    {
        const int nin = net.ninput;
        const int n = net.count();
        const int fh = nin + 1;
        const int fo = nin + NH + 1;
        const double rate = net.learnrate;
        const double mom = net.momentum;
        double ld[NH + NO]; // learnrate * delta, hidden then output
        double dout[NO];
        set_output_deltas(net, errorvector, rate, NO, ld + NH, dout);

        // Each hidden row's sum over its weights before their step, as each
        // is stepped.
        for (int h = 0; h < NH; ++h) {
            neuron& m = nth(net, fh + h);
            double* w = weights_of(net, fh + h) + (fo - 1);
            double* lc = changes_of(net, fh + h) + (fo - 1);
            const double x = m.output;
            double s = 0.0;
            for (int k = 0; k < NO; ++k) {
                double a = w[k];
                s = s + a * dout[k];
                step_weight(a, lc[k], ld[NH + k], x, mom);
                w[k] = a;
            }
            set_hidden_delta(m, s, rate, ld[h]);
        }
        const auto step_row = [&](int i, const double* l, int ncol) {
            double* w = weights_of(net, i) + (fh - 1);
            double* lc = changes_of(net, i) + (fh - 1);
            const double x = nth(net, i).output;
            for (int k = 0; k < ncol; ++k)
                step_weight(w[k], lc[k], l[k], x, mom);
        };
        step_row(n, ld, NH + NO);
        for (int i = 1; i <= nin; ++i)
            step_row(i, ld, NH);
    }
};

inline bool is_narrow(const backpropnet& net)
{
    return net.nhidden < vector_width && net.noutput < vector_width;
}

// Calls f.template operator()<NH, NO>() for the network's narrow shape: a
// switch the compiler can see through, so that the shape's code is inlined
// into run and learn.
template <class F> GNAT_KERNEL void with_narrow_shape(const backpropnet& net, F&& f)
{
    switch ((net.nhidden - 1) * 3 + (net.noutput - 1)) {
    case 0: return f.template operator()<1, 1>();
    case 1: return f.template operator()<1, 2>();
    case 2: return f.template operator()<1, 3>();
    case 3: return f.template operator()<2, 1>();
    case 4: return f.template operator()<2, 2>();
    case 5: return f.template operator()<2, 3>();
    case 6: return f.template operator()<3, 1>();
    case 7: return f.template operator()<3, 2>();
    default: return f.template operator()<3, 3>();
    }
}

} // namespace
