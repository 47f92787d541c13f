#pragma once

#include <span>

class neuralnetwindow;

// What a training run does with a command that arrives during it (through
// the event pass, between two patterns).
enum class duringrun {
    allowed, // changing the running network is the point of it
    refused, // would change the files or the network under the run
    locked,  // refused, and its menu item and button are out of reach
};

struct commandentry {
    int command;                    // a menu command or a button of the window
    void (neuralnetwindow::*run)(); // its slot
    duringrun whilerunning;
};

// Every command of the main window by number: the menu's and the window's
// buttons. During a run a locked command's menu item is greyed and its
// button hidden (the picture button greyed); a Train during a run is told
// "Setup not complete !" by Train itself.
struct windowcommands {
    static std::span<const commandentry> table();
    // The entry of a command number; null when there is none.
    static const commandentry* find(int command);
};
