// xortrain: trains a 2-2-1 backpropagation network on the exclusive-or
// patterns of "xor.dat" in the terminal, logging to "bp2.log".

#include <cstdio>
#include <cstdlib>

#include "core/startup.hpp"
#include "textfiles/runerror.hpp"
#include "textwindow.hpp"
#include "trainer.hpp"
#include "vectors/startup.hpp"
#include "vectors/vecerror.hpp"

namespace {

textwindow* window = nullptr;
trainer* active = nullptr;

void write_to_window(std::string_view line)
{
    if (window) window->writeline(line);
}

// A fatal input/output failure: keep what the log already holds, give the
// terminal back, report, and end with the error's number.
[[noreturn]] void report_run_error(int code)
{
    if (active) active->flushlog();
    if (window) window->flush();
    textwindow::restore();
    const std::string text = run_error_text(code);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::exit(code);
}

} // namespace

int main()
{
    initvectors();
    initcore();

    textwindow w;
    window = &w;
    setvecerroroutput(write_to_window);
    set_run_error_hook([](int code) { report_run_error(code); });

    trainer t(w);
    active = &t;
    const int code = t.run();
    active = nullptr;
    w.flush();
    return code;
}
