#pragma once

// Start-up of the network core, called after init_vectors at the top of each
// program's main: clears `neterror`, seeds the generator from the clock and
// registers the stream type numbers 11400 (neuron) and 11401 (neuralnet).
void init_core();
