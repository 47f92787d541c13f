/*
 * A single hook pointer decides how a run-time error ends the program. io_check links the pending
 * code from ioresult to that report.
 */
#include "textfiles/runerror.hpp"

#include <cstdio>
#include <cstdlib>

#include "textfiles/ioresult.hpp"

namespace {
runerrorhook current_hook = nullptr;
} // namespace

void set_run_error_hook(runerrorhook hook) { current_hook = hook; }

void run_error(int code)
{
    if (current_hook)
        current_hook(code);
    else
        default_run_error(code);
}

std::string run_error_text(int code)
{
    char digits[16];
    // At least three digits: 106 gives "106", 5 gives "005".
    std::snprintf(digits, sizeof digits, "%03d", code);
    return "Runtime error " + std::string(digits) + " at 0000:0000.";
}

void default_run_error(int code)
{
    const std::string text = run_error_text(code) + "\n";
    // Standard output is flushed first so that text already written appears before the report.
    std::fflush(stdout);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    std::exit(code);
}

bool io_check()
{
    if (io_pending() == 0) return true;
    run_error(ioresult());
    return false;
}
