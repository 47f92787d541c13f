#pragma once

// Start-up of the backpropagation unit, called after initcore at the top of
// each program's main.
void initbackprop();
