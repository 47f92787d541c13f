// The core tests' replacement operator new, built into this test program too,
// so that memory can run out at a chosen allocation of a construction.
#include "core/allocation_limit.cpp"
