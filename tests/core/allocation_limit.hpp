#pragma once

// While one of these lives, the first `allowed` allocations through operator
// new succeed and every later one throws std::bad_alloc: memory runs out at a
// chosen moment. This test program replaces the global operator new to do it.
class allocation_limit {
public:
    explicit allocation_limit(long allowed);
    ~allocation_limit();
    allocation_limit(const allocation_limit&) = delete;
    allocation_limit& operator=(const allocation_limit&) = delete;
};
