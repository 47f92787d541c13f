#pragma once

// The root of every persistent toolkit class. The object stream creates objects
// of any registered class and hands them out through this base, so owners
// destroy them through the virtual destructor.
class object {
public:
    object() = default;
    object(const object&) = default;
    object& operator=(const object&) = default;
    object(object&&) = default;
    object& operator=(object&&) = default;
    virtual ~object() = default;
};
