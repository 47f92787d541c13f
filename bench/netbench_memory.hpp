#pragma once

// The peak memory of a run that trains, saves and loads a 999-999-999
// network, measured in a child process of its own.

namespace netbench {

// Peak resident memory of that run in MB (10^6 bytes); negative when it
// failed. Call it before this process holds anything large: a forked child
// starts with its parent's resident pages.
double peakmemory();

} // namespace netbench
