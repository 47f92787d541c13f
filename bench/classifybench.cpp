// classifybench: how well a network that gnat3's New and Train would build
// and train classifies the patterns of a one-of-N data set.
//
//   classifybench train.dat test.dat nin-nhidden-nout hidden output rate momentum
//                 maxerror maxiterations seed [report-every]
//
// hidden and output are transfer names (tanh, sigmoid, linear). The network
// is New's (shaken by 0.1 from the seed) and trains as Train does, pattern by
// pattern in file order, until an epoch's error sum falls below maxerror or
// the epoch count passes maxiterations. Every report-every epochs (and at the
// end) it prints the epoch, the error sum and the share of each file's
// patterns whose largest output is at the desired 1.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/numtoken.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/textopen.hpp"

namespace {

struct patterns {
    std::unique_ptr<dynamat> inputs;
    std::unique_ptr<dynamat> desired;
};

bool readpatterns(const std::string& path, std::int16_t nin, std::int16_t nout, patterns& p)
{
    textfile f;
    if (openread(f, path) != 0) return false;
    f.readln();
    f.readln();
    const std::int16_t n = countlines(f);
    f.readln();
    f.readln();
    dynamat io(n, static_cast<std::int16_t>(nin + nout));
    if (readmatrix(f, io) != 0) return false;
    p.inputs = std::make_unique<dynamat>(n, nin);
    p.desired = std::make_unique<dynamat>(n, nout);
    for (std::int16_t i = 1; i <= n; ++i) {
        for (std::int16_t j = 1; j <= nin; ++j)
            p.inputs->put(i, j, io.get(i, j));
        for (std::int16_t j = 1; j <= nout; ++j)
            p.desired->put(i, j, io.get(i, static_cast<std::int16_t>(nin + j)));
    }
    f.close();
    return true;
}

int largest(const dynamat& m, std::int16_t row)
{
    int best = 1;
    for (std::int16_t j = 2; j <= m.ncols(); ++j)
        if (m.get(row, j) > m.get(row, static_cast<std::int16_t>(best))) best = j;
    return best;
}

double share(backpropnet& net, const patterns& p)
{
    const neuronfield& outputs = *net.outfield;
    int right = 0;
    for (std::int16_t i = 1; i <= p.inputs->nrows(); ++i) {
        dynavec* input = nullptr;
        p.inputs->getrow(i, input);
        net.run(*input);
        int chosen = 1;
        for (int j = 2; j <= net.noutput; ++j)
            if (outputs.at(j - 1)->output > outputs.at(chosen - 1)->output) chosen = j;
        if (chosen == largest(*p.desired, i)) ++right;
    }
    return static_cast<double>(right) / p.inputs->nrows();
}

bool signalnamed(std::string_view name, std::uint8_t& signal)
{
    if (name == "tanh")
        signal = tanh_signal;
    else if (name == "sigmoid")
        signal = sigmoid_signal;
    else if (name == "linear")
        signal = linear_signal;
    else
        return false;
    return true;
}

template <class T> bool number(const char* text, T& value)
{
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

int main(int argc, char* argv[])
{
    init_toolkit();
    int nin = 0, nhidden = 0, nout = 0, report = 0;
    std::uint8_t hiddensignal = 0, outsignal = 0;
    double rate = 0.0, momentum = 0.0, maxerror = 0.0;
    std::int32_t maxiterations = 0;
    std::uint64_t seed = 0;
    if (argc < 11 || std::sscanf(argv[3], "%d-%d-%d", &nin, &nhidden, &nout) != 3 ||
        !signalnamed(argv[4], hiddensignal) || !signalnamed(argv[5], outsignal) ||
        !parse_real_token(argv[6], rate) || !parse_real_token(argv[7], momentum) ||
        !parse_real_token(argv[8], maxerror) || !number(argv[9], maxiterations) ||
        !number(argv[10], seed) || (argc > 11 && !number(argv[11], report))) {
        std::fprintf(stderr, "usage: classifybench train.dat test.dat nin-nhidden-nout hidden "
                             "output rate momentum maxerror maxiterations seed [report-every]\n");
        return 2;
    }
    patterns train, test;
    const auto in = static_cast<std::int16_t>(nin), out = static_cast<std::int16_t>(nout);
    if (!readpatterns(argv[1], in, out, train) || !readpatterns(argv[2], in, out, test)) {
        std::fprintf(stderr, "classifybench: cannot read the pattern files\n");
        return 1;
    }
    seed_random(seed);
    backpropnet net(in, static_cast<std::int16_t>(nhidden), out, 0.5, 0.5);
    net.shake(0.1);
    net.setfieldsignal(net.hiddenfield, hiddensignal);
    net.setfieldsignal(net.outfield, outsignal);
    net.learnrate = rate;
    net.momentum = momentum;
    dynavec errors(out);
    const neuronfield& outputs = *net.outfield;
    std::int32_t epoch = 0;
    double errsum = 9999.0;
    const auto print = [&] {
        std::printf("epoch %d error %s train %s test %s\n", epoch,
                    format_real(errsum, 0, 3).c_str(), format_real(share(net, train), 0, 4).c_str(),
                    format_real(share(net, test), 0, 4).c_str());
        std::fflush(stdout);
    };
    for (;;) {
        ++epoch;
        errsum = 0.0;
        for (std::int16_t i = 1; i <= train.inputs->nrows(); ++i) {
            dynavec* input = nullptr;
            train.inputs->getrow(i, input);
            net.run(*input);
            for (std::int16_t j = 1; j <= out; ++j) {
                const double e = train.desired->get(i, j) - outputs.at(j - 1)->output;
                errsum += std::abs(e);
                errors.put(j, e);
            }
            net.learn(errors);
        }
        if (errsum < maxerror || epoch > maxiterations) break;
        if (report > 0 && epoch % report == 0) print();
    }
    print();
    return 0;
}
