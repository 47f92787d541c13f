#include "backprop/startup.hpp"

#include "backprop/backpropnet.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

void initbackprop() { registertype<backpropnet>(backpropnetnumber); }
