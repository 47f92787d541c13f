#include "backprop/startup.hpp"

#include "backprop/backpropnet.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

void init_backprop() { register_type<backpropnet>(backpropnet_number); }
