#pragma once

// Start-up of the vector unit, called first at the top of each program's main:
// clears `vecerror`.
void initvectors();
