#include "window/displaycheck.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool is_set(const environment_lookup& getenv_fn, const char* name)
{
    const char* value = getenv_fn(name);
    return value && *value;
}

// Qt takes "-platform NAME" and "--platform NAME".
bool names_platform(int argc, const char* const* argv)
{
    for (int k = 1; k + 1 < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "-platform" || a == "--platform") return true;
    }
    return false;
}

// The display number of a local X display (":0", ":1.0", "unix:2"); -1 for
// any other (a remote one, or a form not known here), which is not probed.
int local_display_number(std::string_view display)
{
    if (display.starts_with("unix:")) display.remove_prefix(4);
    if (!display.starts_with(':')) return -1;
    display.remove_prefix(1);
    int n = 0;
    std::size_t k = 0;
    for (; k < display.size() && display[k] >= '0' && display[k] <= '9' && n < 100000; ++k)
        n = n * 10 + (display[k] - '0');
    if (k == 0 || (k < display.size() && display[k] != '.')) return -1;
    return n;
}

// Whether a local X server listens on display n: its socket in the abstract
// namespace or in /tmp/.X11-unix, as X clients try them.
bool x_server_listens(int n)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return true; // cannot tell: let Qt try
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0; // abstract names start with a 0 byte
        std::memcpy(addr.sun_path + offset, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0;
        ::close(fd);
        if (connected) return true;
    }
    return false;
}

} // namespace

std::optional<std::string> missing_display_message(int argc, const char* const* argv,
                                                   const environment_lookup& getenv_fn)
{
    if (is_set(getenv_fn, "WAYLAND_DISPLAY") || is_set(getenv_fn, "QT_QPA_PLATFORM") ||
        names_platform(argc, argv))
        return std::nullopt;
    if (is_set(getenv_fn, "DISPLAY")) {
        // Qt aborts when the X server named is not there: say so first.
        const std::string display = getenv_fn("DISPLAY");
        const int n = local_display_number(display);
        if (n < 0 || x_server_listens(n)) return std::nullopt;
        return "gnat3: no X server answers on the display " + display +
               " (DISPLAY); run it in a desktop session, or try: xvfb-run gnat3\n";
    }
    return std::string("gnat3: no display to open a window on (DISPLAY is not set); run it in a "
                       "desktop session, or try: xvfb-run gnat3\n");
}

std::string display_failure_message(const char* display)
{
    const std::string where = display && *display
                                  ? std::string("the display ") + display + " (DISPLAY)"
                                  : std::string("a display");
    return "gnat3: could not open a window on " + where +
           "; run it in a desktop session, or try: xvfb-run gnat3\n";
}
