#pragma once

#include "support/clean_error_codes.hpp"

// The fixture of every neuralnet test. Outside an unnamed namespace: the
// test files that share the suite name must share its type too.
class NeuralNet : public clean_error_codes {};
