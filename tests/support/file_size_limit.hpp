#pragma once

#include <sys/resource.h>

#include <csignal>

// Runs f with this process's file size limit at `room` bytes, then puts the
// limit back: writes past it fail as on a full disk (EFBIG; the signal such
// a write raises is ignored meanwhile).
template <class F> void with_file_size_limit(rlim_t room, F&& f)
{
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto oldhandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = room;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    f();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldhandler);
}
