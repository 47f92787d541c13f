#pragma once

#include <string>

// The run-time error report that ends a program after a fatal input/output
// failure. The report goes through a replaceable hook: the default writes
// run_error_text(code) and a line end to standard error and ends the process
// with exit code `code`; a program installs its own to restore its screen
// first, and tests install one that records the code.
//
// A hook may return. The toolkit operation that raised the report then
// returns at once, writing and reading nothing more.
using runerrorhook = void (*)(int code);

// nullptr puts the default back.
void set_run_error_hook(runerrorhook hook);

// Hands code to the installed hook.
void run_error(int code);

// "Runtime error NNN at 0000:0000.", NNN the code with at least 3 digits.
std::string run_error_text(int code);

// The default report.
[[noreturn]] void default_run_error(int code);

// A checked step: true when no input/output error is pending; otherwise the
// pending code is cleared and reported through run_error, and the result is
// false.
bool io_check();
