#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace qv {

// The middle value of values, the upper of the two middles when their count is even, found in
// place (the order of values is changed). values must not be empty.
template <class T>
T Median(std::vector<T>& values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace qv
