#pragma once

// Memory that runs out at a chosen moment, for the tests of code that must
// survive it. The test programs replace the global operator new to do it;
// without one of these objects alive every allocation succeeds.

// While one lives, the first `allowed` allocations succeed and every later
// one throws std::bad_alloc.
class allocation_limit {
public:
    explicit allocation_limit(long allowed);
    ~allocation_limit();
    allocation_limit(const allocation_limit&) = delete;
    allocation_limit& operator=(const allocation_limit&) = delete;
};

// While one lives, the n-th allocation from its making (1-based) throws
// std::bad_alloc and every other one succeeds: memory that is there again
// once that request has been refused.
class allocation_failure {
public:
    explicit allocation_failure(long n);
    ~allocation_failure();
    allocation_failure(const allocation_failure&) = delete;
    allocation_failure& operator=(const allocation_failure&) = delete;

    // Whether the chosen allocation has come (and failed).
    bool happened() const;
};
