// Our backpropagation network against FANN (double precision) on the same
// networks, weights and patterns, then the cost of a 999-999-999 network file
// and the peak memory of a run that trains, saves and loads such a network.
//
//   netbench                 (every shape, the files and the memory; about a minute)
//   netbench 2-2-1 999-999-999   (only the shapes named, for profiling)
//
// Training: logistic hidden layer, identity output, learning rate 2^-10,
// momentum 0.5, one step per pattern. Ours is timed as the programs use it
// (run, the error vector, learn_then_run); FANN with fann_train in
// incremental mode.
// Each round times both on the same number of patterns, in alternating
// order; a line gives the medians over the rounds of each side's connection
// updates per second (connections = (nin+1)*nhid + (nhid+1)*nout) and of the
// per-round ratio ours / FANN. Ours is timed twice: as the toolkit runs it
// (ratio, with its worker threads where a layer is large enough) and on one
// thread (ratio_1t).
//
// Files: save_s and load_s against plainwrite_s, one buffered write of as
// many bytes; plainsync_s is that write waited for until it is on the disk,
// as a save waits for its file before it replaces the old one.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <doublefann.h>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "backprop/workerteam.hpp"
#include "core/neterror.hpp"
#include "core/transfer.hpp"
#include "networkfiles/networkfile.hpp"
#include "training/epochorder.hpp"
#include "training/patternset.hpp"
#include "training/trainingrun.hpp"
#include "vectors/dynavec.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start)
{
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

constexpr double learning_rate = 1.0 / 1024.0; // 2^-10, exact in FANN's float too
constexpr double learning_momentum = 0.5;

struct shape {
    int nin, nhid, nout;
    int rounds;
};

constexpr shape shapes[] = {
    {2, 2, 1, 15}, {10, 20, 5, 15}, {100, 100, 10, 15}, {300, 300, 300, 15}, {999, 999, 999, 11},
};

// Connection updates in one timed side of a round; the pattern count is
// rounded up to whole epochs.
constexpr double updates_per_round = 5.0e7;

struct pattern {
    std::vector<double> input;   // nin values
    std::vector<double> desired; // nout values
};

double connections(const shape& s)
{
    return static_cast<double>(s.nin + 1) * s.nhid + static_cast<double>(s.nhid + 1) * s.nout;
}

std::string name(const shape& s)
{
    return std::to_string(s.nin) + "-" + std::to_string(s.nhid) + "-" + std::to_string(s.nout);
}

// The four XOR patterns for 2-2-1, otherwise 20 patterns with inputs and
// targets uniform in [0, 1) from a fixed seed.
std::vector<pattern> makepatterns(const shape& s)
{
    if (s.nin == 2 && s.nhid == 2 && s.nout == 1)
        return {{{0, 0}, {0}}, {{0, 1}, {1}}, {{1, 0}, {1}}, {{1, 1}, {0}}};
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<pattern> patterns(20);
    for (pattern& p : patterns) {
        p.input.resize(static_cast<std::size_t>(s.nin));
        p.desired.resize(static_cast<std::size_t>(s.nout));
        for (double& x : p.input)
            x = unit(gen);
        for (double& x : p.desired)
            x = unit(gen);
    }
    return patterns;
}

// Our network for the shape with every allowed weight uniform in
// +-1/sqrt(fan-in + 1) from a fixed seed (so no layer starts saturated).
std::unique_ptr<backpropnet> makeours(const shape& s)
{
    auto net = std::make_unique<backpropnet>(
        static_cast<std::int16_t>(s.nin), static_cast<std::int16_t>(s.nhid),
        static_cast<std::int16_t>(s.nout), learning_rate, learning_momentum);
    if (neterror != 0) return nullptr;
    net->setfieldsignal(net->hiddenfield, sigmoid_signal);
    net->setfieldsignal(net->outfield, linear_signal);

    std::mt19937_64 gen(7);
    const int n = net->count();
    const int fh = net->firsthidden();
    const int fo = net->firstoutput();
    const auto fill = [&](int i, int first, int last, int fanin) {
        const double r = 1.0 / std::sqrt(fanin + 1.0);
        std::uniform_real_distribution<double> weight(-r, r);
        double* w = net->weights->row(static_cast<std::int16_t>(i)).data();
        for (int j = first; j <= last; ++j)
            w[j - 1] = weight(gen);
    };
    for (int i = 1; i <= s.nin; ++i)
        fill(i, fh, fo - 1, s.nin);
    for (int i = fh; i < fo; ++i)
        fill(i, fo, n - 1, s.nhid);
    fill(n, fh, fo - 1, s.nin);
    fill(n, fo, n - 1, s.nhid);
    return net;
}

struct fann_deleter {
    void operator()(fann* ann) const { fann_destroy(ann); }
};
using fann_ptr = std::unique_ptr<fann, fann_deleter>;

// FANN's network for the shape, set up to train like ours, with our
// network's weights: FANN numbers its neurons layer by layer, each layer's
// bias neuron after its own neurons, and every bias neuron stands for our
// offset neuron.
fann_ptr makefann(const shape& s, const backpropnet& ours)
{
    fann_ptr ann(fann_create_standard(3, static_cast<unsigned>(s.nin),
                                      static_cast<unsigned>(s.nhid),
                                      static_cast<unsigned>(s.nout)));
    if (!ann) return nullptr;
    fann* a = ann.get();
    fann_set_training_algorithm(a, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(a, static_cast<float>(learning_rate));
    fann_set_learning_momentum(a, static_cast<float>(learning_momentum));
    // The plain difference desired - output, as ours takes it.
    fann_set_train_error_function(a, FANN_ERRORFUNC_LINEAR);
    // FANN's sigmoid is 1 / (1 + exp(-2 * steepness * x)).
    fann_set_activation_function_hidden(a, FANN_SIGMOID);
    fann_set_activation_steepness_hidden(a, 0.5);
    fann_set_activation_function_output(a, FANN_LINEAR);
    fann_set_activation_steepness_output(a, 1.0);

    const int n = ours.count();
    const int first[3] = {1, ours.firsthidden(), ours.firstoutput()};
    unsigned layers[3];
    unsigned biases[3];
    fann_get_layer_array(a, layers);
    fann_get_bias_array(a, biases);
    std::vector<int> oursof; // FANN's neuron number -> ours (1-based)
    for (int l = 0; l < 3; ++l) {
        for (unsigned k = 0; k < layers[l]; ++k)
            oursof.push_back(first[l] + static_cast<int>(k));
        for (unsigned b = 0; b < biases[l]; ++b)
            oursof.push_back(n);
    }

    std::vector<fann_connection> links(fann_get_total_connections(a));
    fann_get_connection_array(a, links.data());
    for (fann_connection& c : links) {
        const int i = oursof.at(c.from_neuron);
        const int j = oursof.at(c.to_neuron);
        c.weight = ours.weights->row(static_cast<std::int16_t>(i)).data()[j - 1];
    }
    // fann_set_weight_array searches for every connection (quadratic in their
    // number): write the weights in place instead, in the order of the
    // connection array, and read them back to prove that this order is FANN's.
    for (std::size_t k = 0; k < links.size(); ++k)
        a->weights[k] = links[k].weight;
    std::vector<fann_connection> check(links.size());
    fann_get_connection_array(a, check.data());
    for (std::size_t k = 0; k < links.size(); ++k)
        if (check[k].from_neuron != links[k].from_neuron ||
            check[k].to_neuron != links[k].to_neuron || check[k].weight != links[k].weight) {
            std::fprintf(stderr, "netbench: %s: FANN's weights are not in connection order\n",
                         name(s).c_str());
            return nullptr;
        }
    return ann;
}

// Trains ours for `count` patterns (whole epochs of the set) through the
// toolkit's training run, as the programs do it (each pattern's learn and the
// next one's run in one learn_then_run); returns the seconds taken.
double trainours(backpropnet& net, patternset& set, long count, dynavec& errors)
{
    const epochorder order(set.count());
    trainingwatch watch;
    const auto start = clock_type::now();
    for (long epochs = count / set.count(); epochs > 0; --epochs)
        train_epoch(net, *set.inputs, *set.desired, errors, order, watch);
    return seconds_since(start);
}

double trainfann(fann* ann, std::vector<pattern>& patterns, long count)
{
    const auto start = clock_type::now();
    for (long p = 0; p < count; ++p) {
        pattern& x = patterns[static_cast<std::size_t>(p) % patterns.size()];
        fann_train(ann, x.input.data(), x.desired.data());
    }
    return seconds_since(start);
}

// Mean squared error over the set, and the outputs of the first pattern.
struct errorreport {
    double mse = 0.0;
    std::vector<double> first;
};

errorreport errorsofours(backpropnet& net, const std::vector<pattern>& patterns,
                         const patternset& set)
{
    errorreport r;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        net.run(set.inputs->row(static_cast<std::int16_t>(k + 1)));
        for (int o = 0; o < net.noutput; ++o) {
            const double y = net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + o)).output;
            const double e = patterns[k].desired[static_cast<std::size_t>(o)] - y;
            r.mse += e * e;
            if (k == 0) r.first.push_back(y);
        }
    }
    r.mse /= static_cast<double>(patterns.size() * patterns[0].desired.size());
    return r;
}

errorreport errorsoffann(fann* ann, std::vector<pattern>& patterns)
{
    errorreport r;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        const double* y = fann_run(ann, patterns[k].input.data());
        for (std::size_t o = 0; o < patterns[k].desired.size(); ++o) {
            const double e = patterns[k].desired[o] - y[o];
            r.mse += e * e;
            if (k == 0) r.first.push_back(y[o]);
        }
    }
    r.mse /= static_cast<double>(patterns.size() * patterns[0].desired.size());
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// The patterns as the training run takes them.
patternset patternsetof(const std::vector<pattern>& patterns)
{
    const auto n = static_cast<std::int16_t>(patterns.size());
    patternset set;
    set.inputs = std::make_unique<dynamat>(n, static_cast<std::int16_t>(patterns[0].input.size()));
    set.desired = std::make_unique<dynamat>(n, static_cast<std::int16_t>(patterns[0].desired.size()));
    for (std::int16_t i = 1; i <= n; ++i) {
        const pattern& p = patterns[static_cast<std::size_t>(i - 1)];
        std::copy(p.input.begin(), p.input.end(), set.inputs->row(i).data());
        std::copy(p.desired.begin(), p.desired.end(), set.desired->row(i).data());
    }
    return set;
}

// Times one shape and prints its line; false when a network cannot be made
// or the two do not start alike or do not both learn.
bool benchshape(const shape& s)
{
    std::vector<pattern> patterns = makepatterns(s);
    patternset set = patternsetof(patterns);
    std::unique_ptr<backpropnet> ours = makeours(s);
    if (!ours) {
        std::fprintf(stderr, "netbench: %s: our network cannot be made\n", name(s).c_str());
        return false;
    }
    fann_ptr theirs = makefann(s, *ours);
    if (!theirs) {
        std::fprintf(stderr, "netbench: %s: FANN's network cannot be made\n", name(s).c_str());
        return false;
    }

    // Same weights, same function: the outputs agree up to the order of
    // FANN's sums.
    const errorreport ours0 = errorsofours(*ours, patterns, set);
    const errorreport fann0 = errorsoffann(theirs.get(), patterns);
    for (std::size_t o = 0; o < ours0.first.size(); ++o)
        if (std::abs(ours0.first[o] - fann0.first[o]) > 1e-9 * (1.0 + std::abs(ours0.first[o]))) {
            std::fprintf(stderr, "netbench: %s: output %zu differs at the start: %.17g %.17g\n",
                         name(s).c_str(), o + 1, ours0.first[o], fann0.first[o]);
            return false;
        }

    const double conns = connections(s);
    const long epoch = static_cast<long>(patterns.size());
    const long epochs = std::max(1L, std::lround(std::ceil(updates_per_round / conns / epoch)));
    const long count = epochs * epoch;
    dynavec errors(static_cast<std::int16_t>(s.nout));

    // One untimed round brings caches, pages and clocks up.
    trainours(*ours, set, count, errors);
    trainfann(theirs.get(), patterns, count);

    // Ours twice a round: with the toolkit's threads (the default, the
    // machine's cores) and with one thread.
    const int threads = training_threads();
    const auto timeours = [&](int n) {
        set_training_threads(n);
        const double t = trainours(*ours, set, count, errors);
        set_training_threads(threads);
        return t;
    };
    std::vector<double> oursrate, fannrate, ratio, ratio1t;
    for (int r = 0; r < s.rounds; ++r) {
        double tours, tours1, tfann;
        if (r % 2 == 0) {
            tours = timeours(threads);
            tfann = trainfann(theirs.get(), patterns, count);
            tours1 = timeours(1);
        } else {
            tours1 = timeours(1);
            tfann = trainfann(theirs.get(), patterns, count);
            tours = timeours(threads);
        }
        const double updates = conns * static_cast<double>(count);
        oursrate.push_back(updates / tours / 1e6);
        fannrate.push_back(updates / tfann / 1e6);
        ratio.push_back(tfann / tours);
        ratio1t.push_back(tfann / tours1);
    }

    const errorreport ours1 = errorsofours(*ours, patterns, set);
    const errorreport fann1 = errorsoffann(theirs.get(), patterns);
    std::fprintf(stderr,
                 "netbench: %s: %ld patterns a round; mean squared error ours %.6g -> %.6g, "
                 "FANN %.6g -> %.6g\n",
                 name(s).c_str(), count, ours0.mse, ours1.mse, fann0.mse, fann1.mse);
    std::printf("shape=%s ours_mcups=%.1f fann_mcups=%.1f ratio=%.2f ratio_1t=%.2f threads=%d\n",
                name(s).c_str(), median(oursrate), median(fannrate), median(ratio), median(ratio1t),
                threads);
    std::fflush(stdout);
    if (!(ours1.mse < ours0.mse) || !(fann1.mse < fann0.mse)) {
        std::fprintf(stderr, "netbench: %s: the error did not fall\n", name(s).c_str());
        return false;
    }
    return true;
}

// A fresh folder for the network files, removed again on the way out.
class tempfolder {
public:
    tempfolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "netbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~tempfolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    tempfolder(const tempfolder&) = delete;
    tempfolder& operator=(const tempfolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

const shape biggest = shapes[std::size(shapes) - 1];

// A 999-999-999 network with the benchmark's weights after one epoch of its
// patterns, so that lastchange is not all zeros.
std::unique_ptr<backpropnet> trainedbiggest()
{
    std::unique_ptr<backpropnet> net = makeours(biggest);
    if (!net) return nullptr;
    const std::vector<pattern> patterns = makepatterns(biggest);
    patternset set = patternsetof(patterns);
    dynavec errors(static_cast<std::int16_t>(biggest.nout));
    trainours(*net, set, static_cast<long>(patterns.size()), errors);
    return net;
}

// Writes bytes to a new file and waits until the system has them on the
// device; false when any step fails.
bool writesynced(const std::string& path, const std::vector<char>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t r = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    const bool synced = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// Saving and loading the trained 999-999-999 network against one buffered
// write of as many bytes (and, for what the disk allows, the same write
// waited for until it is on the device), each the median of a few
// interleaved tries.
bool benchfiles()
{
    tempfolder folder;
    std::unique_ptr<backpropnet> net = trainedbiggest();
    if (!folder.ok() || !net) {
        std::fprintf(stderr, "netbench: no temporary folder or no network for the file test\n");
        return false;
    }
    const std::string netfile = folder.file("net.stm");
    const std::string plainfile = folder.file("plain.bin");

    std::vector<double> save, load, plain, synced;
    std::vector<char> bytes;
    std::error_code ec;
    for (int t = 0; t < 5; ++t) {
        // Each write makes a new file, as a first save does.
        std::filesystem::remove(netfile, ec);
        auto start = clock_type::now();
        const networkfile_result written = write_network_file(netfile, *net);
        save.push_back(seconds_since(start));
        if (!written.ok) {
            std::fprintf(stderr, "netbench: saving failed: %s\n", written.reason.c_str());
            return false;
        }

        start = clock_type::now();
        networkfile_read back = read_network_file(netfile);
        load.push_back(seconds_since(start));
        if (!back.network) {
            std::fprintf(stderr, "netbench: loading failed: %s\n", back.reason.c_str());
            return false;
        }
        back.network.reset();

        if (bytes.empty()) {
            const std::uintmax_t size = std::filesystem::file_size(netfile, ec);
            if (ec) {
                std::fprintf(stderr, "netbench: the saved file has no size\n");
                return false;
            }
            bytes.assign(size, 'x');
        }
        std::filesystem::remove(plainfile, ec);
        start = clock_type::now();
        {
            std::ofstream out(plainfile, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out) {
                std::fprintf(stderr, "netbench: the plain write failed\n");
                return false;
            }
        }
        plain.push_back(seconds_since(start));

        // The same bytes, then a wait until they are on the disk, as a save
        // waits before it renames its file over the old one: what the disk
        // allows a save.
        std::filesystem::remove(plainfile, ec);
        start = clock_type::now();
        if (!writesynced(plainfile, bytes)) {
            std::fprintf(stderr, "netbench: the synced plain write failed\n");
            return false;
        }
        synced.push_back(seconds_since(start));
    }
    std::printf("save_s=%.3f load_s=%.3f plainwrite_s=%.3f plainsync_s=%.3f\n", median(save),
                median(load), median(plain), median(synced));
    std::fflush(stdout);
    return true;
}

// The child's part of the memory run: build 999-999-999, train one epoch,
// save, destroy, load back. Exit code 0 when everything worked.
[[noreturn]] void memoryrun()
{
    int code = 1;
    {
        tempfolder folder;
        std::unique_ptr<backpropnet> net = trainedbiggest();
        if (folder.ok() && net) {
            const std::string file = folder.file("net.stm");
            const networkfile_result written = write_network_file(file, *net);
            net.reset();
            if (written.ok && read_network_file(file).network) code = 0;
        }
    }
    std::_Exit(code);
}

// Peak resident memory of memoryrun in MB (10^6 bytes), in a child of its own
// so that nothing of this process counts; negative when it failed. Called
// before this process holds anything large: a forked child starts with its
// parent's resident pages.
double peakmemory()
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) return -1.0;
    if (child == 0) memoryrun();
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return -1.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6; // ru_maxrss is in KiB
}

} // namespace

int main(int argc, char** argv)
{
    init_toolkit();

    if (argc > 1) {
        bool ok = true;
        for (int a = 1; a < argc; ++a) {
            const auto s = std::find_if(std::begin(shapes), std::end(shapes),
                                        [&](const shape& x) { return name(x) == argv[a]; });
            if (s == std::end(shapes)) {
                std::fprintf(stderr, "netbench: no shape %s\n", argv[a]);
                return 2;
            }
            ok = benchshape(*s) && ok;
        }
        return ok ? 0 : 1;
    }

    // First, while this process is still small.
    const double peak = peakmemory();

    bool ok = true;
    for (const shape& s : shapes)
        ok = benchshape(s) && ok;
    ok = benchfiles() && ok;
    if (peak < 0) {
        std::printf("peak_rss_mb=unavailable\n");
        std::fprintf(stderr, "netbench: the memory run failed\n");
        ok = false;
    } else {
        std::printf("peak_rss_mb=%.1f\n", peak);
    }
    return ok ? 0 : 1;
}
