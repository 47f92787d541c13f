/*
 * Decides before any window opens whether a display can be reached: a nonempty DISPLAY,
 * WAYLAND_DISPLAY or QT_QPA_PLATFORM variable, or a platform option on the command line, means no
 * message; otherwise it returns text telling the user how to run.
 */
#include "displaycheck.hpp"

#include <string_view>

namespace {

bool is_set(const environment_lookup& getenv_fn, const char* name)
{
    const char* value = getenv_fn(name);
    return value && *value;
}

// Qt takes "-platform NAME" and "--platform NAME".
bool names_platform(int argc, const char* const* argv)
{
    // k + 1 < argc makes sure the option has a value after it.
    for (int k = 1; k + 1 < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "-platform" || a == "--platform") return true;
    }
    return false;
}

} // namespace

std::optional<std::string> missing_display_message(int argc, const char* const* argv,
                                                   const environment_lookup& getenv_fn)
{
    if (is_set(getenv_fn, "DISPLAY") || is_set(getenv_fn, "WAYLAND_DISPLAY") ||
        is_set(getenv_fn, "QT_QPA_PLATFORM") || names_platform(argc, argv))
        return std::nullopt;
    return std::string("gnat3: no display to open a window on (DISPLAY is not set); run it in a "
                       "desktop session, or try: xvfb-run gnat3\n");
}
