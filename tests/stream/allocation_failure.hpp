#pragma once

// While one lives, the n-th allocation from its making (1-based) throws
// std::bad_alloc and every other allocation succeeds: memory that runs out at
// one place and is there again once that request has been refused. The
// replacement operator new of this test program counts the allocations.
class allocation_failure {
public:
    explicit allocation_failure(long n);
    ~allocation_failure();
    allocation_failure(const allocation_failure&) = delete;
    allocation_failure& operator=(const allocation_failure&) = delete;

    // Whether the chosen allocation has come (and failed).
    bool happened() const;
};
