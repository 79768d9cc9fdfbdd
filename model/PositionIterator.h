#pragma once

#include <cstddef>
#include <iterator>

namespace torvane {

// A forward iterator over a list read by position (`list[i]`), for lists whose order is not the
// order in which they store their elements.
template <typename List, typename Value>
class PositionIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = const Value*;
    using reference = const Value&;

    PositionIterator() = default;
    PositionIterator(const List* list, std::size_t position) : list_(list), position_(position) {}

    reference operator*() const { return (*list_)[position_]; }
    pointer operator->() const { return &(*list_)[position_]; }
    PositionIterator& operator++() {
        ++position_;
        return *this;
    }
    PositionIterator operator++(int) {
        PositionIterator before = *this;
        ++position_;
        return before;
    }
    friend bool operator==(const PositionIterator& a, const PositionIterator& b) {
        return a.position_ == b.position_;
    }

private:
    const List* list_ = nullptr;
    std::size_t position_ = 0;
};

} // namespace torvane
