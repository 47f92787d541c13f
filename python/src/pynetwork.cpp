/*
 * Builds, loads, saves and runs networks for Python, and exposes their weights as NumPy arrays.
 * Each call on an existing network first takes the network's busy lock through netuse, and fails
 * at once if another thread holds it. Building, seeding, and reading or writing files touch the
 * toolkit's process-wide state, so they run under the toolkit lock with the GIL released. Running
 * a network needs only the busy lock. Errors become Python exceptions through value_error and
 * os_error, never while the GIL is released.
 */
#include "pynetwork.hpp"

#include <cmath>

#include "arrays.hpp"
#include "backprop/feedforward.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "networkfiles/networkfile.hpp"
#include "toolkitlock.hpp"
#include "training/newnetwork.hpp"

namespace py = pybind11;

// try_to_lock makes a second concurrent call fail at once instead of waiting; the lock is released
// when the netuse goes out of scope.
netuse::netuse(pynetwork& n) : lock_(n.busy, std::try_to_lock)
{
    if (!lock_.owns_lock())
        throw std::runtime_error("the network is in use by another thread (training or running)");
}

double checked_factor(double x, const char* name)
{
    if (!std::isfinite(x) || x < 0.0 || x > most_learnrate)
        value_error(std::string(name) + " must be a number from 0 to 100, not " + std::to_string(x));
    return x;
}

void os_error(const std::string& message)
{
    PyErr_SetString(PyExc_OSError, message.c_str());
    // The exception is already set on the Python side, so pybind11 hands that OSError back to the
    // caller.
    throw py::error_already_set();
}

namespace {

void check_shape(const std::vector<int>& sizes, const std::vector<int>& transfers)
{
    // Example: sizes {4, 8, 3} pass with two transfer numbers, one for the hidden layer and one
    // for the output.
    if (sizes.size() < 3 || sizes.size() > 10)
        value_error("a network has 3 to 10 layers (input, 1 to 8 hidden, output), not " +
                    std::to_string(sizes.size()));
    for (const int s : sizes)
        if (s < 1 || s > most_layer_neurons)
            value_error("a layer holds 1 to 999 neurons, not " + std::to_string(s));
    if (transfers.size() != sizes.size() - 1)
        value_error("one transfer function per layer after the input: " +
                    std::to_string(sizes.size() - 1) + ", not " + std::to_string(transfers.size()));
    for (std::size_t k = 0; k < transfers.size(); ++k) {
        const int t = transfers[k];
        if (t < 0 || t >= static_cast<int>(layered_transfer_table.size()))
            value_error("transfer number " + std::to_string(t) + " is none of 0 to 11");
        if (t == softmax_signal && k + 1 != transfers.size())
            value_error("softmax is for the output layer only");
    }
}

} // namespace

std::unique_ptr<pynetwork> build_network(const std::vector<int>& sizes,
                                         const std::vector<int>& transfers, double rate,
                                         double momentum, std::optional<std::uint64_t> seed)
{
    check_shape(sizes, transfers);
    checked_factor(rate, "rate");
    checked_factor(momentum, "momentum");
    // Narrowed only after check_shape, so each size and transfer number already lies in its
    // checked range.
    const std::vector<std::int16_t> s(sizes.begin(), sizes.end());
    const std::vector<std::uint8_t> t(transfers.begin(), transfers.end());
    auto n = std::make_unique<pynetwork>();
    {
        py::gil_scoped_release free;
        std::lock_guard<std::mutex> hold(toolkit_lock());
        // nettrain's order: seed, then New's network draws its weights.
        if (seed) seed_random(*seed);
        // neterror is process-wide, so it is reset under the lock before New's build.
        neterror = 0;
        n->net = make_new_network(s, t);
        // Saved under the same lock right after the weights were drawn, so this network's sequence
        // starts where its weights left off.
        n->random = random_state();
    }
    // A missing network is reported as bad_alloc, which pybind11 raises as MemoryError.
    if (!n->net) throw std::bad_alloc();
    n->net->learnrate = rate;
    n->net->momentum = momentum;
    return n;
}

std::unique_ptr<pynetwork> load_network(const std::string& path)
{
    auto n = std::make_unique<pynetwork>();
    networkfile_read read;
    {
        py::gil_scoped_release free;
        std::lock_guard<std::mutex> hold(toolkit_lock());
        read = read_network_file(path, network_kinds::with_layered);
        // A loaded network's sequence starts from the generator's state at load time.
        n->random = random_state();
    }
    n->net = read.take();
    if (!n->net) os_error(path + ": " + read.reason);
    n->encoding = std::move(read.encoding);
    return n;
}

void save_network(pynetwork& n, const std::string& path)
{
    netuse use(n);
    networkfile_result saved;
    {
        py::gil_scoped_release free;
        std::lock_guard<std::mutex> hold(toolkit_lock());
        // The encoding is written only when one came with the network.
        saved = write_network_file(path, *n.net, n.encoding ? &*n.encoding : nullptr);
    }
    if (!saved.ok) os_error(path + " cannot be written: " + saved.reason);
}

py::array_t<double> predict(pynetwork& n, const py::handle& X)
{
    netuse use(n);
    feedforward& net = *n.net;
    const int nin = net.input_count(), nout = net.output_count();
    // Each row of X is one pattern; out is filled row by row, nout values per pattern.
    const py::array_t<double> x = checked_array(X, {"X", nin, "inputs", false});
    const std::unique_ptr<dynamat> inputs = to_matrix(x, nin);
    const auto rows = static_cast<py::ssize_t>(inputs->nrows());
    py::array_t<double> out({rows, static_cast<py::ssize_t>(nout)});
    double* o = out.mutable_data();
    {
        // No toolkit lock is taken: the busy lock keeps the weights still, and out is a fresh
        // array that no other Python code sees yet.
        py::gil_scoped_release free;
        for (std::int16_t i = 1; i <= inputs->nrows(); ++i) {
            net.run(inputs->row(i));
            for (int k = 0; k < nout; ++k)
                *o++ = net.output_value(k);
        }
    }
    return out;
}

std::vector<py::array_t<double>> get_weights(pynetwork& n)
{
    netuse use(n);
    const feedforward& net = *n.net;
    std::vector<py::array_t<double>> blocks;
    for (int g = 0; g + 1 < net.layer_count(); ++g) {
        // One extra row holds the bias: layers 4, 8, 3 give blocks of 5 x 8 and 9 x 3.
        const int from = net.layer_size(g) + 1, to = net.layer_size(g + 1);
        py::array_t<double> b({static_cast<py::ssize_t>(from), static_cast<py::ssize_t>(to)});
        double* w = b.mutable_data();
        for (int i = 0; i < from; ++i)
            for (int j = 0; j < to; ++j)
                *w++ = net.weight_at(g, i, j);
        blocks.push_back(std::move(b));
    }
    return blocks;
}

void set_weights(pynetwork& n, const py::list& blocks)
{
    netuse use(n);
    feedforward& net = *n.net;
    const int gaps = net.layer_count() - 1;
    if (static_cast<int>(blocks.size()) != gaps)
        value_error("weights is a list of " + std::to_string(gaps) + " arrays (one per gap), not " +
                    std::to_string(blocks.size()));
    std::vector<py::array_t<double>> checked;
    // Every block is checked before any weight is written, so a bad block leaves the network
    // unchanged.
    for (int g = 0; g < gaps; ++g) {
        const std::string name = "weights[" + std::to_string(g) + "]";
        const py::array_t<double> b =
            checked_array(blocks[static_cast<std::size_t>(g)],
                          {name.c_str(), net.layer_size(g + 1), "neurons in the next layer", false});
        // checked_array fixes the column count; the row count, one more than the sending layer, is
        // checked here.
        if (b.shape(0) != net.layer_size(g) + 1)
            value_error(name + " has " + std::to_string(b.shape(0)) + " rows; layer " +
                        std::to_string(g) + " has " + std::to_string(net.layer_size(g)) +
                        " neurons and the bias row comes last, so " +
                        std::to_string(net.layer_size(g) + 1));
        checked.push_back(b);
    }
    for (int g = 0; g < gaps; ++g) {
        const std::unique_ptr<dynamat> m = to_matrix(checked[static_cast<std::size_t>(g)],
                                                     net.layer_size(g + 1));
        for (int i = 0; i <= net.layer_size(g); ++i)
            for (int j = 0; j < net.layer_size(g + 1); ++j)
                net.set_weight_at(g, i, j, m->row(static_cast<std::int16_t>(i + 1)).data()[j]);
    }
}
