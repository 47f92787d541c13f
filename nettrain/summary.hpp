#pragma once

#include <string>

#include "training/resultstable.hpp"

// The answers in a few lines for the user: how many, their summed and mean
// squared error where the patterns give desired outputs, and for one-of-N
// outputs the patterns classified right.
std::string answers_summary(const resultstable& results);
