#pragma once

// Start-up of the backpropagation unit, called after init_core at the top of
// each program's main.
void init_backprop();

// The whole toolkit's start-up, at the top of each program's main:
// init_vectors, init_core and init_backprop, in that order.
void init_toolkit();
