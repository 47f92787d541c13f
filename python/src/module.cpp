// gnat._core: the toolkit's networks, training run and file readers for
// Python. The Python package (gnat/) wraps these in documented classes; this
// module checks every argument itself, so that no call from Python can crash.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "arrays.hpp"
#include "backprop/startup.hpp"
#include "core/transfer.hpp"
#include "pyfiles.hpp"
#include "pynetwork.hpp"
#include "pytrain.hpp"
#include "training/newnetwork.hpp"
#include "training/runerrors.hpp"

namespace py = pybind11;

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The gnat toolkit's networks and training run (use the gnat package).";
    // This runs once, when Python imports the module, before any call into it.
    init_toolkit();
    // A file that fails to read or write is reported to the caller, never
    // by ending the process.
    record_run_errors();

    py::list names;
    // The transfer names are listed in the layered table's order, as Python strings.
    for (const transfer_entry& e : layered_transfer_table)
        names.append(py::str(std::string(e.name)));
    m.attr("transfer_names") = names;
    // The toolkit's own defaults, and the pattern limit that checked_array enforces, become module
    // constants for the Python package to read.
    m.attr("default_hidden_transfer") = default_hidden_signal;
    m.attr("default_output_transfer") = default_output_signal;
    m.attr("default_rate") = default_learnrate;
    m.attr("default_momentum") = default_momentum;
    m.attr("default_max_error") = default_maxerror;
    m.attr("most_patterns") = most_patterns;

    // Each method is a free function that takes the pynetwork first; the only logic in the
    // bindings is in the property lambdas below.
    py::class_<pynetwork>(m, "Net", "A toolkit network (either kind) with its random sequence.")
        .def_static("build", &build_network, py::arg("sizes"), py::arg("transfers"),
                    py::arg("rate"), py::arg("momentum"), py::arg("seed") = py::none(),
                    "New's network of these sizes and transfer numbers.")
        .def_static("load", &load_network, py::arg("path"), "The network of a network file.")
        .def("save", &save_network, py::arg("path"), "Writes the network file.")
        .def("predict", &predict, py::arg("X"), "The outputs for every row of X.")
        .def("get_weights", &get_weights, "The weights per gap, bias row last.")
        .def("set_weights", &set_weights, py::arg("blocks"), "Sets every gap's weights.")
        .def_property_readonly("sizes",
                               [](pynetwork& n) {
                                   std::vector<int> s;
                                   // Every layer is listed from 0, the input layer included.
                                   for (int l = 0; l < n.net->layer_count(); ++l)
                                       s.push_back(n.net->layer_size(l));
                                   return s;
                               })
        .def_property_readonly("transfers",
                               [](pynetwork& n) {
                                   std::vector<int> t;
                                   // This starts at layer 1, so transfers has one entry fewer than
                                   // sizes: sizes [2, 3, 1] gives two transfers.
                                   for (int l = 1; l < n.net->layer_count(); ++l)
                                       t.push_back(n.net->layer_signal(l));
                                   return t;
                               })
        .def_property(
            "rate", [](pynetwork& n) { return n.net->learnrate; },
            [](pynetwork& n, double x) {
                // Each setter holds a netuse on the network for the whole change, while the
                // getters take none; the value passes checked_factor before it is stored.
                netuse use(n);
                n.net->learnrate = checked_factor(x, "rate");
            })
        .def_property(
            "momentum", [](pynetwork& n) { return n.net->momentum; },
            [](pynetwork& n, double x) {
                netuse use(n);
                n.net->momentum = checked_factor(x, "momentum");
            })
        .def_property(
            "random_state", [](pynetwork& n) { return n.random; },
            [](pynetwork& n, std::uint64_t s) {
                netuse use(n);
                // This is the network's own random sequence state as a 64-bit integer, so Python
                // can save it and set it back.
                n.random = s;
            })
        .def(
            "train",
            [](pynetwork& n, py::handle X, py::handle Y, py::handle Xc, py::handle Yc,
               std::int32_t epochs, double max_error, std::int32_t stop_at_best, bool shuffle,
               py::object callback) {
                // The four stop settings travel as one brace-built struct, in this order: epochs,
                // max_error, stop_at_best, shuffle.
                return train_network(n, X, Y, Xc, Yc, {epochs, max_error, stop_at_best, shuffle},
                                     callback);
            },
            py::arg("X"), py::arg("Y"), py::arg("X_check"), py::arg("Y_check"), py::arg("epochs"),
            py::arg("max_error"), py::arg("stop_at_best"), py::arg("shuffle"),
            py::arg("callback"), "One training run; returns its figures as a dict.");

    // n_inputs and n_outputs default to None, which is passed on to read_patterns as it stands.
    m.def("read_patterns", &read_patterns, py::arg("path"), py::arg("n_inputs") = py::none(),
          py::arg("n_outputs") = py::none(), "The patterns of a pattern file as (X, Y).");
    m.def(
        "import_csv",
        [](const std::string& path, std::vector<std::string> targets,
           std::vector<std::string> ignored, const std::string& scaling, double holdout,
           std::uint32_t seed, bool drop_bad_rows, bool class_numbers, const std::string& separator,
           std::optional<bool> header, const std::string& out, const std::string& check_out,
           const std::string& title) {
            // The thirteen Python arguments fill the importer's request in order, with the two
            // name lists moved in.
            return import_csv({path, std::move(targets), std::move(ignored), scaling, holdout, seed,
                               drop_bad_rows, class_numbers, separator, header, out, check_out,
                               title});
        },
        py::arg("path"), py::arg("targets"), py::arg("ignored"), py::arg("scaling"),
        py::arg("holdout"), py::arg("seed"), py::arg("drop_bad_rows"), py::arg("class_numbers"),
        py::arg("separator"), py::arg("header"), py::arg("out"), py::arg("check_out"),
        py::arg("title"), "The table importer on a CSV file.");
}
