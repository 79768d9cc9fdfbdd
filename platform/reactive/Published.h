#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Subscription.h"

namespace torvane {

// An observable value confined to one thread (the main thread): every assignment raises the change
// count and calls each listener with the new value, in the order they subscribed. Listeners may
// assign, subscribe and unsubscribe while being called; one unsubscribed meanwhile is skipped.
template <typename T>
class Published {
public:
    using Listener = std::function<void(const T&)>;

    Published() requires std::default_initializable<T> = default;
    explicit Published(T initial) : value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    // Assigns and notifies, also when the value is unchanged.
    void set(T value) {
        value_ = std::move(value);
        notify();
    }
    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Assigns and notifies only when the value differs; returns whether it did.
    bool setIfChanged(T value)
        requires std::equality_comparable<T>
    {
        if (value_ == value) {
            return false;
        }
        set(std::move(value));
        return true;
    }

    // Changes the value in place, then notifies once.
    template <typename Change>
    void modify(Change&& change) {
        std::forward<Change>(change)(value_);
        notify();
    }

    // Assignments since construction.
    std::uint64_t changeCount() const { return changeCount_; }
    // Listeners subscribed now.
    std::size_t listenerCount() const { return slots_->size(); }

    [[nodiscard]] Subscription subscribe(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        slots_->push_back(slot);
        std::weak_ptr<Slots> weakSlots = slots_;
        return Subscription([weakSlots, slot] {
            slot->active = false;
            if (auto slots = weakSlots.lock()) {
                std::erase(*slots, slot);
            }
        });
    }

private:
    struct Slot {
        Listener listener;
        bool active;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    void notify() {
        ++changeCount_;
        const Slots snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (slot->active) {
                slot->listener(value_);
            }
        }
    }

    T value_{};
    std::uint64_t changeCount_ = 0;
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

} // namespace torvane
