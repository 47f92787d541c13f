// Trains a 2-2-1 network on exclusive or with the installed toolkit and prints
// its outputs; fails unless training cut the error at least tenfold.
#include <cstdio>

#include "backprop/backpropnet.hpp"
#include "core/random.hpp"

int main()
{
    seed_random(1);
    backpropnet net(2, 2, 1, 0.5, 0.9);
    net.resetweights();
    const double in[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, want[4] = {0, 1, 1, 0};
    dynavec x(2), e(1);
    double first = 0, last = 0;
    for (int epoch = 0; epoch < 5000; ++epoch) {
        double sum = 0;
        for (int p = 0; p < 4; ++p) {
            x.put(1, in[p][0]);
            x.put(2, in[p][1]);
            net.run(x);
            const double out = net.outfield->at(0)->output;
            e.put(1, want[p] - out);
            sum += (want[p] - out) * (want[p] - out);
            if (epoch == 4999) std::printf("%g xor %g -> %.3f\n", in[p][0], in[p][1], out);
            net.learn(e);
        }
        (epoch == 0 ? first : last) = sum;
    }
    std::printf("squared error %.4f -> %.4f\n", first, last);
    return last < first / 10 ? 0 : 1;
}
