#pragma once

#include <cstdint>
#include <string>

#include "textfiles/textfile.hpp"
#include "training/checkset.hpp"
#include "training/epochorder.hpp"
#include "training/patternset.hpp"
#include "training/trainingend.hpp"
#include "training/trainingsettings.hpp"
#include "training/trainingwatch.hpp"
#include "vectors/dynavec.hpp"

class feedforward;

// One training run of a network over a pattern set, the same for every
// program: online backpropagation with momentum, pattern after pattern, until
// an epoch's summed error falls below the maximum, the epoch count passes the
// iteration limit, a stop is asked for, the epoch limit is reached or the
// check error stops improving.

// The summed errors of one epoch.
struct epocherrors {
    double summed = 0.0;  // of |desired - output|
    double squares = 0.0; // of (desired - output)^2
};

// One epoch over the patterns in the order given: each pattern is run, its
// output errors summed (before its learning step) and learnt from. errors
// (one element per output) carries the last pattern's errors out. A network
// that does not fit the patterns' or the errors' sizes is trained with every
// access checked, a missing element counting as 0.
epocherrors train_epoch(feedforward& net, dynamat& inputs, const dynamat& desired,
                        dynavec& errors, const epochorder& order, trainingwatch& watch);

// The epochs of a run until a rule ends them, with the log's progress lines
// ("Event # " every fifth epoch, "Check # " after it with a check set, the
// stop title, the best check network kept). log may be null: nothing is
// logged then. The end's maxerror and maxiterations are the settings'.
trainingend train_epochs(feedforward& net, patternset& patterns, const checkset* check,
                         const trainingsettings& settings, textfile* log, trainingwatch& watch);

// How a whole Train came out.
enum class trainoutcome {
    trained,    // epochs, answers and results logged
    nomemory,   // the pattern matrices could not be made
    unreadable, // the patterns could not be read
    logfailed,  // a log write failed (the watch has told it)
};

// A check set and the name its log title gives.
struct checksource {
    const checkset* set = nullptr;
    std::string name;
};

// The whole of Train between opening the files and the final weights: reads
// `count` patterns from data (standing at its first pattern) and logs them
// and the check file's title, trains (train_epochs), and logs the answers to
// every pattern. The end and the answers reach the watch (trained, answered)
// and end. The final weights are the caller's to log (write_final_weights),
// also after a failure.
trainoutcome train_and_log(feedforward& net, textfile& data, std::int16_t count,
                           const checksource& check, const trainingsettings& settings,
                           textfile& log, trainingwatch& watch, trainingend& end);
