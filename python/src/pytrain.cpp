/*
 * Runs one training call for Python. It checks the options, turns the arrays into pattern sets and
 * runs train_epochs with the GIL released, while a pywatch follows the run. The watch collects
 * each epoch's figures and briefly takes the GIL back to call the callback and look for Ctrl+C.
 * When shuffling, it lends the network's saved random state to the toolkit generator around each
 * shuffle, holding the toolkit lock meanwhile. An exception caught during the run is raised only
 * after the epochs end.
 */
#include "pytrain.hpp"

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <vector>

#include <pybind11/stl.h>

#include "arrays.hpp"
#include "core/random.hpp"
#include "toolkitlock.hpp"
#include "training/checkset.hpp"
#include "training/trainingrun.hpp"

namespace py = pybind11;

namespace {

// Ctrl+C is looked for this often while the epochs run.
constexpr auto signal_interval = std::chrono::milliseconds(100);

// The watch of a run from Python. It runs without the GIL and takes it only
// for the callback and to look for Ctrl+C; it lends the network's random
// sequence to the toolkit's generator for each epoch's shuffle (pump before
// an epoch comes right before the shuffle; the next call of the watch comes
// after it).
class pywatch : public trainingwatch {
public:
    pywatch(pynetwork& n, bool shuffle, py::object callback)
        : n_(n), shuffle_(shuffle), callback_(std::move(callback))
    {
    }

    void pump() override
    {
        // The first pump after epoch_done, or of the run since before_epoch_ starts true, comes
        // just before the shuffle: the lock is taken and the generator seeded, and the next pump
        // or epoch_done gives both back.
        if (before_epoch_) {
            before_epoch_ = false;
            if (shuffle_) {
                random_.lock();
                seed_random(n_.random);
                lent_ = true;
            }
            return;
        }
        take_back_random();
        // The clock is read only every 1024 pumps, and signals are looked for at most once per
        // signal_interval.
        if (++pumps_ % 1024 == 0 && due()) look_for_signals();
    }

    bool epoch_done(const epochfigures& f) override
    {
        // Figures are kept for every epoch, including the one that ends the run.
        take_back_random();
        before_epoch_ = true;
        summed.push_back(f.summed);
        mse.push_back(f.mse);
        if (f.check) {
            check_summed.push_back(f.check->summed);
            check_mse.push_back(f.check->mse);
            check_right.push_back(f.check->right);
        }
        // A Ctrl+C seen during the epoch ends the run here without calling the callback.
        if (stop_) return false;
        if (!callback_.is_none()) {
            py::gil_scoped_acquire gil;
            try {
                const py::object r = callback_(figures_dict(f));
                // Only the False object stops the run; None, 0 or other falsy results let it go
                // on.
                if (r.is(py::bool_(false))) stopped_by_callback = true;
            } catch (py::error_already_set& e) {
                // Kept to be raised after the run, which ends at this epoch.
                error_ = std::move(e);
                stop_ = true;
            }
            if (!stop_ && PyErr_CheckSignals() != 0) interrupted();
            last_look_ = std::chrono::steady_clock::now();
        } else if (due()) {
            look_for_signals();
        }
        return !stop_ && !stopped_by_callback;
    }

    // Raises what stopped the run, if an exception did (with the GIL).
    void raise_pending()
    {
        if (error_) {
            py::error_already_set e = std::move(*error_);
            error_.reset();
            throw e;
        }
    }

    // Gives back the lock and saves the sequence if the run ended between the shuffle's pump and
    // the next call.
    ~pywatch() override { take_back_random(); }

    std::vector<double> summed, mse, check_summed, check_mse;
    std::vector<std::optional<double>> check_right;
    bool stopped_by_callback = false;
    bool interrupted_ = false;

private:
    void take_back_random()
    {
        if (!lent_) return;
        // The generator's state after the shuffle becomes the network's, so the next shuffle
        // continues the network's own sequence.
        n_.random = random_state();
        lent_ = false;
        random_.unlock();
    }

    bool due() const { return std::chrono::steady_clock::now() - last_look_ >= signal_interval; }

    void look_for_signals()
    {
        py::gil_scoped_acquire gil;
        if (PyErr_CheckSignals() != 0) interrupted();
        last_look_ = std::chrono::steady_clock::now();
    }

    // With the GIL, the signal handler's exception set.
    void interrupted()
    {
        // Default construction fetches the error that PyErr_CheckSignals left set, which
        // raise_pending rethrows.
        error_.emplace();
        stop_ = true;
        interrupted_ = true;
    }

    static py::dict figures_dict(const epochfigures& f)
    {
        py::dict d;
        d["epoch"] = f.epoch;
        d["summed"] = f.summed;
        d["mse"] = f.mse;
        if (f.check) {
            d["check_summed"] = f.check->summed;
            d["check_mse"] = f.check->mse;
            d["check_right"] = f.check->right ? py::object(py::float_(*f.check->right)) : py::none();
        }
        return d;
    }

    pynetwork& n_;
    bool shuffle_;
    py::object callback_;
    // Held only from the pump before a shuffle to the next call, so the epochs themselves run
    // without the toolkit lock.
    std::mutex& random_ = toolkit_lock();
    bool lent_ = false;
    bool before_epoch_ = true;
    bool stop_ = false;
    long pumps_ = 0;
    std::chrono::steady_clock::time_point last_look_ = std::chrono::steady_clock::now();
    std::optional<py::error_already_set> error_;
};

const char* stop_name(const trainingend& end, const pywatch& watch)
{
    switch (end.cause) {
    case stopcause::maxerror: return "max_error";
    case stopcause::iterations:
    case stopcause::oneepoch: return "epochs";
    case stopcause::bestcheck: return "best_check";
    // A stopped run is told apart by the watch's flags; with neither set, it was a callback
    // exception.
    case stopcause::stopped: return watch.interrupted_ ? "interrupted"
                                    : watch.stopped_by_callback ? "callback" : "error";
    }
    return "";
}

py::object check_dict(const std::optional<checkfigures>& c)
{
    if (!c) return py::none();
    py::dict d;
    d["summed"] = c->summed;
    d["mse"] = c->mse;
    d["right"] = c->right ? py::object(py::float_(*c->right)) : py::none();
    return d;
}

patternset to_patterns(const py::handle& X, const py::handle& Y, const char* xname,
                       const char* yname, const feedforward& net)
{
    const py::array_t<double> x = checked_array(X, {xname, net.input_count(), "inputs", false});
    const py::array_t<double> y = checked_array(Y, {yname, net.output_count(), "outputs", true});
    // Both arrays need one row per pattern; their column counts must match the network's inputs
    // and outputs.
    if (x.shape(0) != y.shape(0))
        value_error(std::string(xname) + " has " + std::to_string(x.shape(0)) + " rows but " +
                    yname + " has " + std::to_string(y.shape(0)) + ": one row each per pattern");
    patternset p;
    p.inputs = to_matrix(x, net.input_count());
    p.desired = to_matrix(y, net.output_count());
    return p;
}

} // namespace

py::dict train_network(pynetwork& n, const py::handle& X, const py::handle& Y,
                       const py::handle& Xcheck, const py::handle& Ycheck,
                       const trainoptions& options, const py::object& callback)
{
    // All options are checked before the busy lock is taken; NaN fails the max_error test through
    // isfinite.
    if (options.epochs < 1) value_error("epochs must be at least 1");
    if (!std::isfinite(options.max_error) || options.max_error < 0.0)
        value_error("max_error must be a finite number of 0 or more");
    if (options.stop_at_best < 0) value_error("stop_at_best must be 0 (never) or more epochs");
    // stop_at_best compares check figures, so it needs a check set.
    if (options.stop_at_best > 0 && Xcheck.is_none())
        value_error("stop_at_best needs a check set (check=(X_check, Y_check))");
    if (!callback.is_none() && !PyCallable_Check(callback.ptr()))
        value_error("callback must be callable or None");
    netuse use(n);
    feedforward& net = *n.net;
    patternset patterns = to_patterns(X, Y, "X", "Y", net);
    std::optional<checkset> check;
    // The check set goes through the same checks as the training patterns, with its own names in
    // the messages.
    if (!Xcheck.is_none()) check.emplace(to_patterns(Xcheck, Ycheck, "X_check", "Y_check", net));

    trainingsettings settings;
    settings.maxerror = options.max_error;
    // The run stops once the count passes maxiterations: after `epochs`
    // epochs, with nettrain's order of the rules (below max_error first).
    settings.maxiterations = options.epochs - 1;
    settings.randomorder = options.shuffle;
    settings.bestpatience = options.stop_at_best;

    pywatch watch(n, options.shuffle, callback);
    trainingend end;
    {
        py::gil_scoped_release free;
        // No toolkit lock is held here; the watch takes it only around each shuffle.
        end = train_epochs(net, patterns, check ? &*check : nullptr, settings, nullptr, watch);
        // The network ends as nettrain's does: the answers it logs after the
        // epochs run every training pattern, the last one last.
        net.run(patterns.inputs->row(patterns.inputs->nrows()));
    }
    // With the GIL back, a callback exception or KeyboardInterrupt is raised now and the collected
    // figures are dropped.
    watch.raise_pending();
    py::dict result;
    result["epochs"] = end.epoch;
    result["summed"] = py::cast(watch.summed);
    result["mse"] = py::cast(watch.mse);
    if (check) {
        result["check_summed"] = py::cast(watch.check_summed);
        result["check_mse"] = py::cast(watch.check_mse);
        result["check_right"] = py::cast(watch.check_right);
    }
    result["stop"] = stop_name(end, watch);
    result["best_epoch"] = end.bestepoch;
    result["final_check"] = check_dict(end.check);
    return result;
}
