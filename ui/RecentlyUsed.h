#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace torvane {

// A hash of the value mixed into the seed's.
inline std::size_t hashMixed(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// A map that keeps at most `capacity` values, dropping one not looked up for the longest while.
// A value found is only marked as used: the values stay in the order they were added (or last
// given a second chance) until one must go. Then the oldest goes unless it was used since it got
// to its place, in which case it moves to the newest place, unmarked, and the next oldest is
// looked at. Finding a value thus touches nothing but the value's own entry.
template <class Key, class Value, class Hash>
class RecentlyUsed {
public:
    explicit RecentlyUsed(std::size_t capacity) : capacity_(capacity) {}

    Value* find(const Key& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        auto& item = *found->second;
        item.used = true;
        return &item.value;
    }

    Value& add(const Key& key, Value value) {
        while (!items_.empty() && items_.size() >= capacity_) {
            if (items_.back().used) {
                items_.back().used = false;
                items_.splice(items_.begin(), items_, std::prev(items_.end()));
                continue;
            }
            index_.erase(items_.back().key);
            items_.pop_back();
        }
        items_.push_front(Item{key, std::move(value), false});
        index_.emplace(key, items_.begin());
        return items_.front().value;
    }

    std::size_t size() const { return items_.size(); }

private:
    struct Item {
        Key key;
        Value value;
        bool used = false;
    };

    std::size_t capacity_;
    std::list<Item> items_;
    std::unordered_map<Key, typename std::list<Item>::iterator, Hash> index_;
};

} // namespace torvane
