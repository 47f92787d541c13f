#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

#include "core/random.hpp"

// The order in which an epoch presents the patterns: file order, or, with
// Random ticked, a fresh shuffle before each epoch drawn from the toolkit's
// generator, so that a run started with the same seed repeats exactly.
class epochorder {
public:
    explicit epochorder(std::int16_t patterns) : order_(static_cast<std::size_t>(patterns))
    {
        std::iota(order_.begin(), order_.end(), std::int16_t{1});
    }

    // Fisher and Yates from the last place down: every order equally likely.
    void shuffle()
    {
        for (std::size_t i = order_.size(); i > 1; --i) {
            const std::size_t j = random_below(static_cast<std::uint32_t>(i));
            std::swap(order_[i - 1], order_[j]);
        }
    }

    // The pattern (1-based row) presented at place i (1-based).
    std::int16_t at(std::int16_t i) const { return order_[static_cast<std::size_t>(i - 1)]; }
    const std::vector<std::int16_t>& order() const { return order_; }

private:
    std::vector<std::int16_t> order_;
};
