#include "backprop/startup.hpp"

void initbackprop()
{
    // Stream type 11402 (backpropnet) is registered here.
}
