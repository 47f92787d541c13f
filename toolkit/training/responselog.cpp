/*
 * Writes a trained network's answers to a log and to a results table. write_training_response runs
 * each input row through the network, then has result_row and write_response read the same
 * outputs, so the table and the log agree. write_final_weights writes the square weight matrix.
 */
#include "training/responselog.hpp"

#include "backprop/feedforward.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "training/trainingwatch.hpp"

void write_response(textfile& log, const dynavec& input, const feedforward& net, bool labelled)
{
    // Without labels the line holds only numbers: the input vector, then each output at width 8
    // with 3 decimals.
    if (labelled) log.write(" inputvec  :");
    writevector(log, log_width, input);
    if (labelled) log.write(" response : ");
    for (int k = 0; k < net.output_count(); ++k)
        log.write(format_real(net.output_value(k), 8, 3));
}

resultstable::row result_row(const dynavec& input, const feedforward& net,
                             std::vector<double> desired)
{
    resultstable::row r;
    // dynavec is indexed from 1 here, while network outputs are indexed from 0.
    for (std::int16_t k = 1; k <= input.count(); ++k)
        r.inputs.push_back(input.get(k));
    for (int k = 0; k < net.output_count(); ++k)
        r.outputs.push_back(net.output_value(k));
    r.desired = std::move(desired);
    return r;
}

bool write_training_response(textfile& log, feedforward& net, dynamat& inputs,
                             const dynamat& desired, trainingwatch& watch, resultstable& results)
{
    writetitle(log, "Network response: ");
    for (std::int16_t i = 1; i <= inputs.nrows(); ++i) {
        dynavec* input = nullptr;
        inputs.getrow(i, input);
        // Must come first: result_row and write_response read the outputs the network holds for
        // this input.
        net.run(*input);
        std::vector<double> wanted;
        for (std::int16_t j = 1; j <= desired.ncols(); ++j)
            wanted.push_back(desired.get(i, j));
        results.add(result_row(*input, net, std::move(wanted)));
        write_response(log, *input, net, true);
        log.writeln();
        // Stops after the first row for which the watch reports no written log; rows already added
        // to the results stay there.
        if (!watch.log_written()) return false;
    }
    return true;
}

void write_final_weights(textfile& log, const feedforward& net)
{
    writetitle(log, "Final Weights");
    // The square of every neuron to every other, as the three-layer
    // network's matrix is written.
    const int n = net.neuron_count();
    writematrix(log, n, n, [&net](int i, int j) { return net.square_weight(i, j); });
    writetitle(log, " ");
    log.flush();
}
