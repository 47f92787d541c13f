/*
 * Turns one line of text the user typed into the network's inputs and computes the network's
 * answer as a tryanswer. Without an encoding the text is plain numbers (plain_inputs); with a
 * table's encoding it is one raw CSV row that encode_row turns into inputs (encoded_inputs).
 * Either way the input count is checked, then a copy of the network is run and its outputs are
 * named and worded. Every refusal leaves its reason in the answer's error and returns early.
 */
#include "session/tryinput.hpp"

#include <charconv>
#include <cmath>
#include <new>

#include "networkfiles/networkfile.hpp"
#include "stream/memstream.hpp"
#include "tables/csvtable.hpp"
#include "tables/rawrows.hpp"
#include "tables/tableanswers.hpp"
#include "training/resultstable.hpp"

namespace {

// The shortest text that reads back as the same double, such as "0.25".
std::string number(double x)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// Tabs are kept at the ends, so a tab-separated row whose first field is empty keeps that field.
std::string_view stripped(std::string_view s) // blanks and line ends; a tab separates
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// The network's numbers as they are: separated by commas, semicolons, tabs
// or blanks; the inputs, or a whole pattern line with its desired outputs.
bool plain_inputs(const feedforward& net, std::string_view text, tryanswer& a)
{
    std::vector<double> numbers;
    std::size_t at = 0;
    // Empty fields are skipped, so "1,,2" or runs of blanks give two numbers, not three.
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(",; \t\r\n", at);
        const std::string_view field = text.substr(at, end == std::string_view::npos ? text.npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        if (field.empty()) continue;
        double x = 0;
        const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), x);
        // The whole field must parse and be finite: "1.5x" or "inf" is refused with the field
        // quoted.
        if (ec != std::errc{} || ptr != field.data() + field.size() || !std::isfinite(x)) {
            a.error.assign(1, '"').append(field).append("\" is not a number.");
            return false;
        }
        numbers.push_back(x);
    }
    const auto n = static_cast<std::size_t>(net.input_count());
    // A whole pattern line is accepted too: for a 3-input, 2-output net, "0.1 0.2 0.3 1 0" gives
    // five numbers, and resize keeps the first three.
    if (numbers.size() != n && numbers.size() != n + static_cast<std::size_t>(net.output_count())) {
        a.error = std::to_string(numbers.size()) + (numbers.size() == 1 ? " number" : " numbers") +
                  " given; the network takes " + std::to_string(n) + ".";
        return false;
    }
    numbers.resize(n);
    a.inputs = std::move(numbers);
    return true;
}

// One raw row of the table, encoded as the import did.
bool encoded_inputs(const tableencoding& e, std::string_view text, tryanswer& a)
{
    const csvread read = parse_csv(text, "the input", csvoptions{0, csvoptions::header::no});
    if (!read.table || read.table->rows.empty()) {
        a.error = "Type or paste one row of the table.";
        return false;
    }
    // Pasting several lines names how many rows the text holds.
    if (read.table->rows.size() > 1) {
        a.error = "Give one row only: the text holds " + std::to_string(read.table->rows.size()) + ".";
        return false;
    }
    std::vector<std::string> fields;
    for (const std::string& f : read.table->rows.front())
        fields.emplace_back(stripped(f));
    std::string why;
    const std::optional<encodedrow> row =
        encode_row(e, fields, fields.size() == e.columns.size(), why);
    if (!row) {
        a.error = why;
        return false;
    }
    a.inputs = row->inputs;
    return true;
}

} // namespace

tryanswer try_input(const feedforward& net, const tableencoding* encoding, std::string_view text)
{
    tryanswer a;
    text = stripped(text);
    if (text.empty()) {
        a.error = encoding ? "Type or paste one row of the table." : "Type the network's inputs.";
        return a;
    }
    if (!(encoding ? encoded_inputs(*encoding, text, a) : plain_inputs(net, text, a))) return a;
    // Checked after both readers, since the encoded row's input count comes from the encoding
    // rather than the network.
    if (a.inputs.size() != static_cast<std::size_t>(net.input_count())) {
        a.error = "The row gives " + std::to_string(a.inputs.size()) + " inputs; the network takes " +
                  std::to_string(net.input_count()) + ".";
        a.inputs.clear();
        return a;
    }
    try {
        // The network is written to memory and read back, so it is the copy that runs and the
        // const network passed in is never run.
        memstream copy;
        copy.writeobject(dynamic_cast<const object*>(&net));
        memstream back(copy.bytes());
        const std::unique_ptr<feedforward> tried =
            read_network(back, network_kinds::with_layered).take();
        if (!tried) {
            a.error = "The network could not be copied to try the input.";
            return a;
        }
        dynavec input(net.input_count());
        // dynavec positions start at 1 while a.inputs starts at 0, hence k - 1.
        for (std::int16_t k = 1; k <= net.input_count(); ++k)
            input.put(k, a.inputs[static_cast<std::size_t>(k - 1)]);
        tried->run(input);
        for (int k = 0; k < tried->output_count(); ++k)
            a.outputs.push_back(tried->output_value(k));
    } catch (const std::bad_alloc&) {
        a.error = "Not enough memory to try the input.";
        a.inputs.clear();
        return a;
    }
    if (encoding) {
        a.names = target_names(*encoding);
        a.answers = target_answers(*encoding, a.outputs);
        // A table with one word target: its answer is the class.
        if (!encoding->class_names().empty() && !a.answers.empty()) a.chosen = a.answers.front();
        return a;
    }
    for (std::size_t k = 0; k < a.outputs.size(); ++k) {
        a.names.push_back("output " + std::to_string(k + 1));
        a.answers.push_back(number(a.outputs[k]));
    }
    // Two or more outputs read as one-of-N classes, as the results do.
    resultstable::row r;
    r.outputs = a.outputs;
    // With one output no class is chosen; with several, the class is picked as the results table
    // picks it.
    if (a.outputs.size() >= 2) a.chosen = "class " + std::to_string(resultstable::chosen_class(r));
    return a;
}
