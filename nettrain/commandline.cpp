/*
 * Turns nettrain's arguments into a commandline request. parse_command_line sorts each argument
 * into positionals, shared start options, or a name-to-value map checked against option_table. It
 * lets the toolkit answer the shared options, then checks the command word and which options
 * belong to it. A reader then fills the train or import request, and run's two files are copied
 * straight from the map. Errors are kept first-wins, and any error turns the result into
 * exit_usage with a message pointing to --help.
 */
#include "commandline.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string_view>
#include <vector>

#include "core/startoptions.hpp"
#include "core/transfer.hpp"
#include "refusal.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/numtoken.hpp"
#include "training/patternlines.hpp"

namespace {

// Used in error messages and passed as the program's name when the start options answer help and
// version.
constexpr std::string_view program = "nettrain";

// The options of the commands; the shared ones (--seed, --help, --version)
// are read by the toolkit's start options.
struct optionentry {
    // Stored with its dashes and compared whole, so "--max-epochs=5" is split at '=' before the
    // lookup.
    std::string_view name;
    bool value;  // takes a value
    bool train;  // an option of train
    bool run;    // an option of run
    bool import; // an option of import
};

// The declared size must match the entries listed. Each name appears once, and --log is the only
// entry that belongs to two commands, train and run.
constexpr std::array<optionentry, 31> option_table = {{
    {"--log", true, true, true, false},
    {"--save", true, true, false, false},
    {"--curve", true, true, false, false},
    {"--check", true, true, false, false},
    {"--best", true, true, false, false},
    {"--random", false, true, false, false},
    {"--rate", true, true, false, false},
    {"--momentum", true, true, false, false},
    {"--max-error", true, true, false, false},
    {"--max-epochs", true, true, false, false},
    {"--transfer", true, true, false, false},
    {"--softmax", false, true, false, false},
    {"--csv", true, false, true, false},
    {"--target", true, false, false, true},
    {"--ignore", true, false, false, true},
    {"--hold-out", true, false, false, true},
    {"--check-file", true, false, false, true},
    {"--scale", true, false, false, true},
    {"--separator", true, false, false, true},
    {"--header", false, false, false, true},
    {"--no-header", false, false, false, true},
    {"--drop-bad-rows", false, false, false, true},
    {"--title", true, false, false, true},
    {"--parameters", true, false, false, true},
    {"--class-numbers", false, false, false, true},
    {"--classes", false, false, false, true},
    {"--class-names", true, false, false, true},
    {"--every", true, false, false, true},
    {"--interleave", false, false, false, true},
    {"--divide", true, false, false, true},
    {"--no-encoding", false, false, false, true},
}};

// A linear search of the whole table. It gives nullptr for a name that is not there, which
// parse_command_line reports as an unknown option.
const optionentry* find_option(std::string_view name)
{
    for (const optionentry& o : option_table)
        if (o.name == name) return &o;
    return nullptr;
}

// Built on each call, with the toolkit's start_options_help placed between the commands' options
// and the exit statuses.
std::string help_text()
{
    return "Usage: nettrain train SHAPE|NET.ann DATA.dat [options]\n"
           "       nettrain run NET.ann DATA.dat [--log FILE] [--csv FILE]\n"
           "       nettrain import TABLE.csv OUT.dat [options]\n"
           "Trains a backpropagation network on a pattern file as gnat3's Train does, or\n"
           "answers each pattern as its Run does, writing the same bytes as gnat3.\n"
           "SHAPE builds a new network, inputs-hidden-outputs such as 2-2-1 (1 to 999\n"
           "each), as gnat3's New does, or with up to 8 hidden layers, such as 2-8-8-1 or\n"
           "64-32-16-10; NET.ann is a saved network of either kind.\n"
           "\n"
           "train:\n"
           "  --log FILE      write the training log (gnat3's Train log)\n"
           "  --save NET.ann  save the trained network (the old file replaced safely)\n"
           "  --curve FILE    write the error curve as CSV, a row per epoch\n"
           "  --check FILE    a check file, run without learning after every epoch\n"
           "  --best EPOCHS   with --check: stop once the check error has not improved\n"
           "                  for EPOCHS epochs (1 to 100000), keeping the best network\n"
           "  --random        present the patterns in a fresh shuffled order each epoch\n"
           "  --rate R        learning rate, 0 to 100 (0.5; NET.ann: its own)\n"
           "  --momentum M    momentum, 0 to 100 (0.8; NET.ann: its own)\n"
           "  --max-error E   stop once an epoch's summed error is below E, 0 to 10 (0.1)\n"
           "  --max-epochs N  stop once the epoch count passes N, 0 to 100000 (20000)\n"
           "  --transfer LIST a new network's transfer functions, comma-separated, one per\n"
           "                  layer after the input (relu,relu,sigmoid for 2-8-8-1), or\n"
           "                  two, HIDDEN,OUTPUT, the first then for every hidden layer\n"
           "                  (sigmoid,linear): linear, arctangent, tanh, halfsine, step,\n"
           "                  sigmoid, gaussian, one, zero, relu, leakyrelu or softmax\n"
           "                  (the output layer only). One hidden layer of the first nine\n"
           "                  is gnat3's three-layer network; others are layered ones\n"
           "  --softmax       a new network's output layer is softmax (2 or more outputs;\n"
           "                  error desired - output, the cross-entropy gradient)\n"
           "run:\n"
           "  --log FILE      write Run's log\n"
           "  --csv FILE      write the answers as CSV (gnat3's Export results)\n"
           "  without either, each pattern's outputs are printed on a line of their own\n"
           "  A network trained on an imported table (its data file's line 2 carries the\n"
           "  table's encoding, which --save keeps in NET.ann) also runs on raw rows:\n"
           "  DATA ending in .csv or .tsv (or .txt for such a network) is read as a table,\n"
           "  each row encoded as the import did (the feature columns alone, or whole\n"
           "  rows), and the answers given in the table's terms: a word target's class\n"
           "  by name, number targets in the table's units (--csv adds them as columns\n"
           "  \"NAME (table units)\"). A row that cannot be encoded stops the run with\n"
           "  its line; a network without an encoding refuses a table.\n"
           "import (a CSV table to a pattern file; line 2 keeps the table's encoding):\n"
           "  --target COLUMN[,COLUMN...]  the desired outputs, by name or 1-based number\n"
           "                  (the last column)\n"
           "  --ignore COLUMN[,...]  columns left out\n"
           "  --hold-out SHARE  rows drawn for the check file, 0 to below 1, by class\n"
           "  --every K       every K-th row (2 or more) to the check file instead\n"
           "  --check-file FILE  the check file of --hold-out or --every\n"
           "  --seed N        with --hold-out: the draw (1)\n"
           "  --scale RULE    number inputs minmax (0..1), symmetric (-1..1) or standard\n"
           "                  (mean 0, deviation 1), learnt on the training rows (minmax)\n"
           "  --divide D      every number input divided by D instead\n"
           "  --separator C   , ; or tab (found from the first lines)\n"
           "  --header, --no-header  whether the first row names the columns (found)\n"
           "  --drop-bad-rows leave out rows with a missing or bad value (refused)\n"
           "  --classes       the targets' values are class labels, numbers too (1, 2, 3)\n"
           "  --class-numbers a target of whole numbers 0..N-1 as N classes\n"
           "  --class-names \"A B ...\"  with --class-numbers: the classes' names\n"
           "  --interleave    order the rows class by class in turn\n"
           "  --title TEXT    line 1 of the files (Imported from TABLE.csv)\n"
           "  --parameters \"Lcoeff Momentum Kmod Maxerr Maxcount\"  line 2's parameters\n"
           "                  (0.5 0.8 1.0 0.1 20000)\n"
           "  --no-encoding   line 2 names the classes but keeps no encoding\n"
           "\n" +
           start_options_help() +
           "Exit status: 0 done, 1 a file refused or not written, 2 a usage error,\n"
           "255 a second Ctrl+C (the first stops training after its epoch).\n";
}

// Example: usage_error("--rate needs a value") gives "nettrain: --rate needs a value (nettrain
// --help lists the options)" followed by a newline.
std::string usage_error(const std::string& what)
{
    return std::string(program) + ": " + what + " (" + std::string(program) +
           " --help lists the options)\n";
}

// The options' values as read, by name, and what went wrong first.
class reader {
public:
    // Holds only a reference to the map, so the map must outlive the reader; parse_command_line
    // keeps both in one scope.
    explicit reader(const std::map<std::string, std::string>& values) : values_(values) {}

    // A flag is stored with an empty value, so presence, not text, tells whether an option was
    // given.
    bool has(const char* name) const { return values_.count(name) != 0; }
    const std::string& error() const { return error_; }

    // An absent option reads as empty; a caller that must tell absent from empty uses has.
    std::string text(const char* name) const
    {
        const auto it = values_.find(name);
        return it == values_.end() ? std::string() : it->second;
    }

    // An absent option gives nullopt with no error. A present option that is not a number in
    // 0..most records an error and also gives nullopt, so callers keep their defaults either way.
    // The message truncates most to a whole number: with most 1.0 it reads "from 0 to 1".
    std::optional<double> real(const char* name, double most)
    {
        if (!has(name)) return std::nullopt;
        const std::string t = text(name);
        double v = 0.0;
        if (parse_real_token(t, v) && v >= 0.0 && v <= most) return v;
        fail(std::string(name) + " needs a number from 0 to " +
             format_int(static_cast<long long>(most), 0) + ", not '" + t + "'");
        return std::nullopt;
    }

    std::optional<std::int32_t> whole(const char* name, std::int32_t least, std::int32_t most)
    {
        if (!has(name)) return std::nullopt;
        const std::string t = text(name);
        std::int32_t v = 0;
        // from_chars must consume the whole text. "12x" leaves end short, and " 12" fails because
        // from_chars skips no blanks. A value beyond the int32 range returns
        // errc::result_out_of_range.
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (!t.empty() && ec == std::errc() && end == t.data() + t.size() && v >= least &&
            v <= most)
            return v;
        fail(std::string(name) + " needs a whole number from " + format_int(least, 0) + " to " +
             format_int(most, 0) + ", not '" + t + "'");
        return std::nullopt;
    }

    void fail(const std::string& what)
    {
        // Only the first failure is kept, so later checks can run without hiding the message the
        // user sees. An empty text changes nothing, which lets checkers that return "" on success
        // be passed straight in.
        if (error_.empty()) error_ = what;
    }

private:
    const std::map<std::string, std::string>& values_;
    std::string error_;
};

// The transfer functions of a network built from a shape.
void read_transfer(reader& options, trainrequest& t)
{
    // The defaults come from the shape and from whether --softmax was given; a --transfer list
    // then replaces them, and its parser's message goes through fail.
    const bool softmax = options.has("--softmax");
    t.transfers = default_transfers(*t.shape, softmax);
    if (options.has("--transfer"))
        options.fail(read_transfer_list(options.text("--transfer"), *t.shape, t.transfers));
    // With --softmax, the output layer must end up as softmax_signal. A --transfer list ending in
    // another function conflicts, and the message names that function from layered_transfer_table.
    // Otherwise check_softmax judges the shape.
    if (softmax && t.transfers.back() != softmax_signal)
        options.fail("--softmax and --transfer give the output layer two functions (softmax and " +
                     std::string(layered_transfer_table[t.transfers.back()].name) +
                     "): give one");
    else if (softmax)
        options.fail(check_softmax(*t.shape));
}

void read_train(reader& options, trainrequest& t)
{
    // No shape and no error means the argument names a saved network, whose own functions rule out
    // --transfer and --softmax.
    const shapetext shape = read_shape(t.network);
    options.fail(shape.error);
    t.shape = shape.shape;
    if (!t.shape && shape.error.empty()) {
        // A saved network keeps the transfer functions it was trained with.
        for (const char* name : {"--transfer", "--softmax"})
            if (options.has(name))
                options.fail(std::string(name) + " is for a network built from a shape, not for " +
                             t.network);
    }
    t.log = options.text("--log");
    t.save = options.text("--save");
    t.curve = options.text("--curve");
    t.check = options.text("--check");
    // Rate and momentum stay optional so that nullopt lets a saved network keep its own values.
    // max-error, max-epochs and best overwrite the settings only when they are given and valid.
    t.rate = options.real("--rate", most_learnrate);
    t.momentum = options.real("--momentum", most_momentum);
    if (const auto e = options.real("--max-error", most_maxerror)) t.settings.maxerror = *e;
    if (const auto n = options.whole("--max-epochs", 0, most_maxiterations))
        t.settings.maxiterations = *n;
    if (const auto n = options.whole("--best", 1, most_patience)) t.settings.bestpatience = *n;
    // Checked on presence alone. So "--best 0" without --check reports the range error recorded on
    // the line above, not this one.
    if (options.has("--best") && t.check.empty()) options.fail("--best needs --check");
    t.settings.randomorder = options.has("--random");
    // Only a network built from a shape has functions to read, and read_transfer dereferences
    // t.shape.
    if (t.shape) read_transfer(options, t);
}

// One line of printable text (a tab allowed): line 1 of a pattern file.
bool one_line(const std::string& text)
{
    // Accepts tab and every byte from space upward except DEL, so UTF-8 bytes pass while newlines
    // and other control characters fail. An empty text passes.
    return std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c == '\t' || (c >= ' ' && c != 0x7F);
    });
}

// Four reals and an integer, as the programs read line 2.
bool parameter_words(const std::string& text)
{
    const std::vector<std::string_view> tokens = line_tokens(text);
    double real = 0.0;
    std::int16_t whole = 0;
    // Exactly five tokens are needed: "0.5 0.8 1.0 0.1 20000" passes, while "0.5 0.8 1.0 0.1"
    // fails on the count.
    if (!one_line(text) || tokens.size() != 5) return false;
    for (std::size_t k = 0; k < 4; ++k)
        if (!parse_real_token(tokens[k], real)) return false;
    return parse_int_token(tokens[4], whole);
}

void read_import(reader& options, importrequest& m, const std::optional<std::uint64_t>& seed)
{
    importoptions& o = m.options;
    if (options.has("--target")) o.targets = comma_list(options.text("--target"));
    if (options.has("--ignore")) o.ignored = comma_list(options.text("--ignore"));
    m.check = options.text("--check-file");
    // real accepts 0 to 1 inclusive; 1 itself is refused on the next line, since the share must
    // stay below 1.
    if (const auto share = options.real("--hold-out", 1.0)) {
        if (*share >= 1.0) options.fail("--hold-out needs a share from 0 to below 1, not '" +
                                        options.text("--hold-out") + "'");
        o.holdout = *share;
    }
    if (const auto k = options.whole("--every", 2, 1000000)) o.every = *k;
    if (options.has("--hold-out") && options.has("--every"))
        options.fail("--hold-out and --every are two ways to choose the check rows: give one");
    // Check rows and a check file go together: either a way of choosing rows together with
    // --check-file, or neither. Example: --every 5 alone fails with the first message.
    if ((options.has("--hold-out") || options.has("--every")) != !m.check.empty())
        options.fail(m.check.empty() ? "--hold-out and --every need --check-file"
                                     : "--check-file needs --hold-out or --every");
    // The shared --seed arrives as 64 bits while import's draw takes 32, so larger values are
    // refused before the cast would drop the high bits.
    if (seed) {
        if (*seed > 0xFFFFFFFFULL) options.fail("--seed for import needs a number from 0 to 4294967295");
        o.seed = static_cast<std::uint32_t>(*seed);
    }
    if (options.has("--scale")) {
        const std::string rule = options.text("--scale");
        if (rule == "minmax") o.scaling = tablescaling::minmax;
        else if (rule == "symmetric") o.scaling = tablescaling::symmetric;
        else if (rule == "standard") o.scaling = tablescaling::standard;
        else options.fail("--scale needs minmax, symmetric or standard, not '" + rule + "'");
    }
    if (options.has("--divide")) {
        double d = 0.0;
        // Written as !(d > 0.0) so that NaN fails too, which d <= 0.0 would let through.
        if (!parse_real_token(options.text("--divide"), d) || !(d > 0.0))
            options.fail("--divide needs a positive number, not '" + options.text("--divide") + "'");
        o.divide = d;
    }
    if (options.has("--separator")) {
        const std::string sep = options.text("--separator");
        // A tab may be given as the word "tab" or as a literal tab character.
        if (sep == "," || sep == ";") m.csv.separator = sep[0];
        else if (sep == "tab" || sep == "\t") m.csv.separator = '\t';
        else options.fail("--separator needs , ; or tab, not '" + sep + "'");
    }
    // Both flags together are refused. Otherwise either one sets the header choice, and giving
    // neither leaves it to be found from the table.
    if (options.has("--header") && options.has("--no-header"))
        options.fail("--header and --no-header say opposite things: give one");
    if (options.has("--header")) m.csv.header = csvoptions::header::yes;
    if (options.has("--no-header")) m.csv.header = csvoptions::header::no;
    o.drop_bad_rows = options.has("--drop-bad-rows");
    o.class_numbers = options.has("--class-numbers");
    o.targets_as_classes = options.has("--classes");
    o.interleave = options.has("--interleave");
    if (options.has("--class-names")) {
        if (!o.class_numbers) options.fail("--class-names needs --class-numbers");
        const std::string names = options.text("--class-names");
        // Names are split as line_tokens splits a line, so a blank-only text yields none and is
        // refused below.
        for (const std::string_view name : line_tokens(names))
            o.class_names.emplace_back(name);
        if (o.class_names.empty()) options.fail("--class-names needs at least one name");
    }
    m.title = options.text("--title");
    // An absent title reads as empty and passes one_line.
    if (!one_line(m.title)) options.fail("--title needs one line of printable characters");
    if (options.has("--parameters")) {
        m.parameters = options.text("--parameters");
        if (!parameter_words(m.parameters))
            options.fail("--parameters needs four numbers and an integer (Lcoeff Momentum Kmod "
                         "Maxerr Maxcount), not '" + m.parameters + "'");
    }
    // The encoding is carried unless --no-encoding is given.
    m.carry_encoding = !options.has("--no-encoding");
}

} // namespace

commandline parse_command_line(int argc, const char* const* argv)
{
    commandline c;
    // The shared options go to the toolkit's reader, the rest are read here.
    std::vector<const char*> shared = {argc > 0 ? argv[0] : "nettrain"};
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::string error;
    // First error wins here too, while the scan goes on through the remaining arguments.
    const auto fail = [&error](const std::string& what) {
        if (error.empty()) error = what;
    };
    bool onlyfiles = false;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        // After "--" every argument is positional; so is a lone "-" and any word without a leading
        // dash.
        if (onlyfiles || arg == "-" || !arg.starts_with("-")) {
            positional.push_back(arg);
        } else if (arg == "--") {
            onlyfiles = true;
        } else if (arg == "--help" || arg == "-h" || arg == "--version" ||
                   arg.starts_with("--seed=")) {
            shared.push_back(argv[k]);
        } else if (arg == "--seed") {
            shared.push_back(argv[k]);
            // A bare --seed takes the next argument as its value. At the end of the list it goes
            // alone, and the start options judge it.
            if (k + 1 < argc) shared.push_back(argv[++k]);
        } else {
            // Example: "--rate=0.3" splits into the name "--rate" and the value "0.3", while
            // "--random=1" is refused because --random takes no value.
            const auto equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const optionentry* o = find_option(name);
            if (!o) {
                fail("unknown option '" + arg + "'");
            } else if (!o->value) {
                // A flag is stored with an empty value so that reader::has finds it.
                if (equals != std::string::npos)
                    fail(name + " takes no value");
                else
                    values[name];
            } else {
                std::string value;
                // Without '=', the next argument is taken whatever it is: "--log --save" gives
                // --log the value "--save".
                if (equals != std::string::npos)
                    value = arg.substr(equals + 1);
                else if (k + 1 < argc)
                    value = argv[++k];
                // An empty name would read as "not given".
                if (value.empty()) fail(name + " needs a value");
                // A repeated option keeps its last value, since the map holds one value per name.
                values[name] = value;
            }
        }
    }
    const startoptions startup =
        parse_start_options(static_cast<int>(shared.size()), shared.data());
    const startanswer answer =
        answer_start_options(startup, program, help_text(), GNAT_VERSION, false);
    // Any exit code of 0 or more from the toolkit ends parsing here, before the command and its
    // options are checked. Errors gathered so far are dropped, so --help still answers beside an
    // unknown option.
    if (answer.exitcode >= 0) {
        c.exitcode = answer.exitcode;
        c.out = answer.out;
        c.err = answer.err;
        return c;
    }

    if (positional.empty()) {
        fail("a command is needed: train, run or import");
    } else if (positional[0] == "train" || positional[0] == "run" || positional[0] == "import") {
        const bool train = positional[0] == "train";
        const bool importing = positional[0] == "import";
        c.what = train ? commandline::command::train
                       : importing ? commandline::command::importing : commandline::command::run;
        for (const auto& [name, value] : values) {
            // Never null here: only names found in option_table reach the map.
            const optionentry* o = find_option(name);
            if (!(train ? o->train : importing ? o->import : o->run))
                fail(name + " is not an option of " + positional[0]);
        }
        // --seed goes to the start options, not the map, so run's refusal of it is checked
        // separately.
        if (positional[0] == "run" && startup.seed) fail("--seed is not an option of run");
        // Exactly three positionals are expected: the command word and its two files.
        if (positional.size() < 3)
            fail(train    ? "train needs a network (SHAPE or NET.ann) and a data file"
                 : importing ? "import needs a table (CSV) and a pattern file to write"
                          : "run needs a network file and a data file");
        else if (positional.size() > 3)
            fail("unknown argument '" + positional[3] + "'");
    } else {
        fail("unknown command '" + positional[0] + "': train, run or import");
    }
    // positional[1] and positional[2] exist here, because fewer than three positionals would
    // already have set the error.
    if (error.empty() && c.what == commandline::command::train) {
        c.train.network = positional[1];
        c.train.data = positional[2];
        c.train.seed = startup.seed;
        reader options(values);
        read_train(options, c.train);
        error = options.error();
    } else if (error.empty() && c.what == commandline::command::importing) {
        c.importing.table = positional[1];
        c.importing.out = positional[2];
        reader options(values);
        read_import(options, c.importing, startup.seed);
        error = options.error();
    } else if (error.empty()) {
        c.run.network = positional[1];
        c.run.data = positional[2];
        // run reads its two options straight from the map; an absent one stays empty.
        c.run.log = values.count("--log") ? values["--log"] : std::string();
        c.run.csv = values.count("--csv") ? values["--csv"] : std::string();
    }
    // Any error, from the scan, the command checks or a reader, gives exit_usage with its message
    // on err; the request fields filled so far stay as they are.
    if (!error.empty()) {
        c.exitcode = exit_usage;
        c.err = usage_error(error);
    }
    return c;
}
