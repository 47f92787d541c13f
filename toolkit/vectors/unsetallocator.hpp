#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// std::allocator, except that a vector it serves leaves the items that
// resize(n) adds unset instead of value-initialising them. A loader that
// writes every new item before anything reads it (millions of reals from a
// network file) then does not clear them first. resize(n, x), insert and
// every other way in still construct their items as usual.
template <class T> class unset_allocator : public std::allocator<T> {
public:
    // Stated here: a library whose std::allocator still has its own rebind
    // would otherwise hand the vector a plain std::allocator.
    template <class U> struct rebind {
        using other = unset_allocator<U>;
    };

    unset_allocator() = default;
    template <class U> unset_allocator(const unset_allocator<U>&) noexcept {}

    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        std::construct_at(p, std::forward<Args>(args)...);
    }
};
