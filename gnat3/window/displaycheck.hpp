#pragma once

#include <functional>
#include <optional>
#include <string>

// Whether gnat3 has anything to open a window on, asked before Qt starts:
// Qt itself aborts without a word a user can act on when it finds no display.
// A display is there when WAYLAND_DISPLAY is set, Qt is told which platform
// to use (QT_QPA_PLATFORM, or the -platform argument), or DISPLAY names a
// remote display or a local one whose X server answers.
using environment_lookup = std::function<const char*(const char* name)>;

// The one line (with its newline) that tells the user there is no display and
// how to try gnat3 without one; nothing when a window can be opened.
std::optional<std::string> missing_display_message(int argc, const char* const* argv,
                                                   const environment_lookup& getenv_fn);

// The one line (with its newline) for a display that Qt itself could not
// open, although it seemed to be there (an X server that stopped answering,
// say): display is DISPLAY's value, or none.
std::string display_failure_message(const char* display);
