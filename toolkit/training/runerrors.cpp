/*
 * Keeps the first error code the hook reports until take_run_error hands it back and clears it.
 */
#include "training/runerrors.hpp"

#include "textfiles/runerror.hpp"

namespace {

int recorded = 0; // the program has one thread

void record(int code)
{
    if (recorded == 0) recorded = code;
}

} // namespace

void record_run_errors() { set_run_error_hook(record); }

int take_run_error()
{
    const int code = recorded;
    recorded = 0;
    return code;
}
