/*
 * Walks a list through its operator[], holding just a pointer to the list and a position. Reads go
 * through that operator, so the list decides which element a position means. The moves all end in
 * operator+=, which leaves the arithmetic to offset(). The list is not owned and must outlive the
 * iterator.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>

namespace torvane {

// A random-access iterator over a list read by position (`list[i]`), for lists whose order is not
// the order in which they store their elements.
template <typename List, typename Value>
class PositionIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = const Value*;
    using reference = const Value&;

    // Has no list: it can be compared or assigned to, but not dereferenced.
    PositionIterator() = default;
    PositionIterator(const List* list, std::size_t position) : list_(list), position_(position) {}

    // The list's operator[] has to return a reference to a stored element, as a temporary would be
    // gone on return. After a reordering, the same iterator reads whatever now stands at its
    // position.
    reference operator*() const { return (*list_)[position_]; }
    pointer operator->() const { return &(*list_)[position_]; }
    reference operator[](difference_type n) const { return (*list_)[offset(n)]; }

    PositionIterator& operator++() { return *this += 1; }
    PositionIterator operator++(int) {
        PositionIterator before = *this;
        ++*this;
        return before;
    }
    PositionIterator& operator--() { return *this -= 1; }
    PositionIterator operator--(int) {
        PositionIterator before = *this;
        --*this;
        return before;
    }
    PositionIterator& operator+=(difference_type n) {
        position_ = offset(n);
        return *this;
    }
    PositionIterator& operator-=(difference_type n) { return *this += -n; }
    friend PositionIterator operator+(PositionIterator it, difference_type n) { return it += n; }
    friend PositionIterator operator+(difference_type n, PositionIterator it) { return it += n; }
    friend PositionIterator operator-(PositionIterator it, difference_type n) { return it -= n; }
    // Both positions are made signed before subtracting, so 2 - 5 gives -3 and not a huge unsigned
    // number.
    friend difference_type operator-(const PositionIterator& a, const PositionIterator& b) {
        return static_cast<difference_type>(a.position_) - static_cast<difference_type>(b.position_);
    }
    // The lists are not compared, so the result means something only for iterators of the same
    // list.
    friend bool operator==(const PositionIterator& a, const PositionIterator& b) { return a.position_ == b.position_; }
    friend auto operator<=>(const PositionIterator& a, const PositionIterator& b) { return a.position_ <=> b.position_; }

private:
    // Adds in signed arithmetic so that n may be negative: position 5 with -2 gives 3. The caller
    // keeps the result within the list.
    std::size_t offset(difference_type n) const {
        return static_cast<std::size_t>(static_cast<difference_type>(position_) + n);
    }

    const List* list_ = nullptr;
    std::size_t position_ = 0;
};

} // namespace torvane
