#include "vectors/startup.hpp"

#include "vectors/vecerror.hpp"

void initvectors() { vecerror = 0; }
