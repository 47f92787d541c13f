#pragma once

#include <string>
#include <string_view>

class scriptedprompts;

// File helpers and shared user steps of the command and training tests.

std::string readfile(const std::string& path);
void writefile(const std::string& path, std::string_view bytes);

// A file of the project's examples folder.
std::string examplefile(const char* name);
// The help file as shipped.
std::string helpfilesource();

// Queues what a user does in New's two dialogs: types the sizes and presses
// OK, then OK in the transfer dialog.
void scriptnewnet(scriptedprompts& s, int in, int hidden, int out);
