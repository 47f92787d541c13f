// xortrain: trains a 2-2-1 backpropagation network on the exclusive-or
// patterns of "xor.dat" in the terminal, logging to "bp2.log".

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/startoptions.hpp"
#include "stream/writesignals.hpp"
#include "textfiles/runerror.hpp"
#include "textwindow.hpp"
#include "trainer.hpp"
#include "vectors/vecerror.hpp"

namespace {

textwindow* window = nullptr;
trainer* active = nullptr;

void write_to_window(std::string_view line)
{
    if (window) window->writeline(line);
}

// The toolkit's error box, framed in the window; it waits for Enter only when
// someone can press it.
void show_error_box(std::string_view caption, std::string_view text)
{
    if (!window) return;
    const std::string rule(std::max(caption.size(), text.size()) + 4, '*');
    window->writeline(rule);
    window->writeline("* " + std::string(caption));
    window->writeline("* " + std::string(text));
    window->writeline(rule);
    if (window->keyboard()) {
        window->writeline("Press return...");
        window->readline();
    }
}

// A fatal input/output failure: keep what the log already holds, give the
// terminal back, report, and end with the error's number.
[[noreturn]] void report_run_error(int code)
{
    if (active) active->flush_log();
    if (window) window->flush();
    textwindow::restore();
    const std::string text = run_error_text(code);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::exit(code);
}

// --help, --version and usage errors end the program before the window opens;
// the result is the exit code then, or -1 to go on.
int handle_start_options(const startoptions& options)
{
    const startanswer answer = answer_start_options(
        options, "xortrain",
        "Usage: xortrain [--seed N]\n"
        "Trains a 2-2-1 network on xor.dat in the current folder and logs to bp2.log.\n"
        "Keys while it trains: w save net.stm, r reload it, s S shake, l L learning\n"
        "rate, q stop.\n\n" +
            start_options_help(),
        GNAT_VERSION, true);
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return answer.exitcode;
}

} // namespace

int main(int argc, char* argv[])
{
    init_toolkit();
    ignore_write_signals();

    const startoptions options = parse_start_options(argc, argv);
    if (const int code = handle_start_options(options); code >= 0) return code;

    textwindow w;
    window = &w;
    set_vecerror_hook(write_to_window);
    set_neterror_hook(show_error_box);
    set_run_error_hook([](int code) { report_run_error(code); });

    trainer t(w, options.seed);
    active = &t;
    const int code = t.run();
    active = nullptr;
    w.flush();
    return code;
}
