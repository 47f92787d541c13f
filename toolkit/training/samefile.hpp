#pragma once

#include <string>

// Whether two names lead to one file, so that a program never writes one of
// its files over another it uses: for files that exist, the same device and
// inode (through links and hard links too); for names of files not made yet,
// the same place once the existing folders on the way are resolved. A name
// that exists and one that does not are never the same file.
bool names_same_file(const std::string& a, const std::string& b);
