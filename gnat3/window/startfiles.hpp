#pragma once

#include <string>
#include <vector>

class neuralnetwindow;

// Files handed to the program when it starts (a file manager's "Open with",
// or `gnat3 FILE...`), each taken for what its content says it is.

enum class filekind {
    network,    // starts with the stored network's type number
    table,      // a table of the user's (named .csv or .tsv): imported
    patterns,   // any other readable regular file
    unreadable, // missing, not a regular file, or not readable
};

// What the file at path is. Only a regular file is opened, so a FIFO or a
// device never makes the program wait.
filekind kind_of_file(const std::string& path);

// Opens a network file as File > Open would, a table as Data > Import CSV
// would, and takes any other file as the data file, in the order given; a
// file that cannot be read is told.
void open_start_files(neuralnetwindow& window, const std::vector<std::string>& paths);
