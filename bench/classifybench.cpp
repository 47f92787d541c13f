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
#include "textfiles/textopen.hpp"
#include "training/checkset.hpp"
#include "training/newnetwork.hpp"
#include "training/patterncheck.hpp"
#include "training/patternset.hpp"
#include "training/trainingrun.hpp"

namespace {

bool readpatterns(const std::string& path, std::int16_t nin, std::int16_t nout, patternset& p)
{
    textfile f;
    if (openread(f, path) != 0) return false;
    std::int16_t n = 0;
    const bool read = count_pattern_lines(f, n).ok() &&
                      read_patternset(f, n, nin, nout, nullptr, p) == readoutcome::read;
    f.close();
    return read;
}

// The share of the patterns whose largest output is at the desired 1.
double share(backpropnet& net, const checkset& patterns)
{
    return patterns.evaluate(net).right.value_or(0.0);
}

// Prints the figures every `report` epochs, and at the end.
class reporter final : public trainingwatch {
public:
    reporter(backpropnet& net, const checkset& train, const checkset& test, int report,
             const trainingsettings& settings)
        : net_(net), train_(train), test_(test), report_(report), settings_(settings)
    {
    }

    bool epoch_done(const epochfigures& f) override
    {
        const bool last = f.summed < settings_.maxerror || f.epoch > settings_.maxiterations;
        if (report_ > 0 && f.epoch % report_ == 0 && !last) print(f.epoch, f.summed);
        return true;
    }

    void print(std::int32_t epoch, double errsum)
    {
        std::printf("epoch %d error %s train %s test %s\n", epoch,
                    format_real(errsum, 0, 3).c_str(), format_real(share(net_, train_), 0, 4).c_str(),
                    format_real(share(net_, test_), 0, 4).c_str());
        std::fflush(stdout);
    }

private:
    backpropnet& net_;
    const checkset& train_;
    const checkset& test_;
    int report_;
    const trainingsettings& settings_;
};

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
    patternset train, test;
    const auto in = static_cast<std::int16_t>(nin), out = static_cast<std::int16_t>(nout);
    if (!readpatterns(argv[1], in, out, train) || !readpatterns(argv[2], in, out, test)) {
        std::fprintf(stderr, "classifybench: cannot read the pattern files\n");
        return 1;
    }
    seed_random(seed);
    const std::unique_ptr<backpropnet> net =
        make_new_network(in, static_cast<std::int16_t>(nhidden), out);
    if (!net) {
        std::fprintf(stderr, "classifybench: cannot build the network\n");
        return 1;
    }
    net->setfieldsignal(net->hiddenfield, hiddensignal);
    net->setfieldsignal(net->outfield, outsignal);
    net->learnrate = rate;
    net->momentum = momentum;
    trainingsettings settings;
    settings.maxerror = maxerror;
    settings.maxiterations = maxiterations;
    // The shares are counted on copies of the patterns; training uses its own.
    patternset trainshare, testshare;
    readpatterns(argv[1], in, out, trainshare);
    readpatterns(argv[2], in, out, testshare);
    const checkset trainset(std::move(trainshare)), testset(std::move(testshare));
    reporter watch(*net, trainset, testset, report, settings);
    const trainingend end = train_epochs(*net, train, nullptr, settings, nullptr, watch);
    watch.print(end.epoch, end.error);
    return 0;
}
