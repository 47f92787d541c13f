#pragma once

#include <memory>
#include <string>
#include <string_view>

class neuralnetwindow;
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

// Clears what one test may leave for the next: neterror, a pending
// input/output error and a recorded run-time error.
void clear_toolkit_errors();

// A window that asks its questions through a new scripted prompts object
// (script points at it), shown and exposed; null when it never was exposed.
std::unique_ptr<neuralnetwindow> showscriptedwindow(scriptedprompts*& script);
