#pragma once

#include <functional>
#include <string>

#include "stream/filestream.hpp"

struct replace_result {
    bool ok = false;
    std::string reason; // a short English phrase for the user; empty when ok
};

// Replaces the file at path with what `write` puts on the stream it is given,
// never leaving a half-written file in its place: the bytes go to a new
// temporary file in the target's folder, are flushed to the device, and only
// then is the temporary file renamed over the target. On any failure the
// temporary file is removed and the target is left as it was.
//
// An existing target keeps its permission bits (and owner where allowed), a
// new one gets 0666 less the umask. A target that is a folder or anything but
// a regular file is refused. A symbolic link is followed, a chain of them
// too, and the file it names is replaced, or created when it does not exist
// yet; the link stays. A loop of links is refused.
replace_result replace_file(const std::string& path, const std::function<void(filestream&)>& write);

// The system's description of an error number, in English whatever the locale.
std::string describe_error(int err);
