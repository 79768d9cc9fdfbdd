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
    // A notification running meanwhile (a listener destroyed this value) calls no further listener.
    ~Published() { slots_->ownerDestroyed = true; }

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
    std::size_t listenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(slots_->list.begin(), slots_->list.end(), [](const auto& slot) { return slot->active; }));
    }

    [[nodiscard]] Subscription subscribe(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        slots_->list.push_back(slot);
        std::weak_ptr<Slots> weakSlots = slots_;
        return Subscription([weakSlots, slot] {
            slot->active = false;
            if (auto slots = weakSlots.lock()) {
                if (slots->notifying > 0) {
                    slots->hasInactive = true;  // removed once the notifications end
                } else {
                    std::erase(slots->list, slot);
                }
            }
        });
    }

private:
    struct Slot {
        Listener listener;
        bool active;
    };
    // While a notification runs, no slot leaves the list (unsubscribing only deactivates it), so
    // it walks the list by position without copying it; listeners added meanwhile wait for the
    // next notification.
    struct Slots {
        std::vector<std::shared_ptr<Slot>> list;
        int notifying = 0;  // notifications running, nested ones included
        bool hasInactive = false;
        bool ownerDestroyed = false;
    };

    void notify() {
        ++changeCount_;
        // Held in case a listener destroys this value: the running notifications, outer ones
        // included, then stop before the next listener and end cleanly without touching it.
        const std::shared_ptr<Slots> held = slots_;
        Slots& slots = *held;
        const std::size_t count = slots.list.size();
        struct Running {
            Slots& slots;
            explicit Running(Slots& s) : slots(s) { ++slots.notifying; }
            ~Running() {
                if (--slots.notifying == 0 && slots.hasInactive) {
                    std::erase_if(slots.list, [](const auto& slot) { return !slot->active; });
                    slots.hasInactive = false;
                }
            }
        } running(slots);
        for (std::size_t i = 0; i < count && !slots.ownerDestroyed; ++i) {
            // Stays alive: nothing leaves the list before the notifications end.
            Slot* slot = slots.list[i].get();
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
