#pragma once

// Start-up of the backpropagation unit, called after init_core at the top of
// each program's main.
void init_backprop();
