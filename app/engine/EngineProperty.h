#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/reactive/Published.h"

namespace torvane {

// A published property of the engine: observers hear of every assignment, and an optional step
// runs after each assignment (storing the value, reconnecting...), whoever assigns. The step is
// installed once the initial value stands, so giving the initial value runs nothing.
template <typename T>
class EngineProperty {
public:
    // Called with the value before the assignment; the new value is get().
    using AfterAssign = std::function<void(const T& previous)>;

    EngineProperty() = default;
    explicit EngineProperty(T initial) : published_(std::move(initial)) {}
    EngineProperty(const EngineProperty&) = delete;
    EngineProperty& operator=(const EngineProperty&) = delete;
    // An assignment running meanwhile (a listener destroyed this property) skips its step.
    ~EngineProperty() { *destroyed_ = true; }

    const T& get() const { return published_.get(); }
    const T& operator*() const { return published_.get(); }
    const T* operator->() const { return &published_.get(); }

    void set(T value) {
        if (!afterAssign_) {
            published_.set(std::move(value));
            return;
        }
        const T previous = published_.get();
        // Held in case a listener destroys this property: its step then stays undone.
        const std::shared_ptr<bool> destroyed = destroyed_;
        published_.set(std::move(value));
        if (!*destroyed) afterAssign_(previous);
    }
    // Assigns only a value that differs from the present one (observers and the step then run as
    // for set); returns whether it did. For values refreshed on a timer, mostly unchanged.
    bool setIfChanged(T value) {
        if (published_.get() == value) return false;
        set(std::move(value));
        return true;
    }
    EngineProperty& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    // Changes the value in place and notifies once: one assignment for observers, without copying
    // a large value. Only for properties without an after-assignment step.
    template <typename Change>
    void modify(Change&& change) {
        published_.modify(std::forward<Change>(change));
    }

    std::uint64_t changeCount() const { return published_.changeCount(); }
    [[nodiscard]] Subscription subscribe(typename Published<T>::Listener listener) {
        return published_.subscribe(std::move(listener));
    }

    void setAfterAssign(AfterAssign step) { afterAssign_ = std::move(step); }

private:
    Published<T> published_;
    AfterAssign afterAssign_;
    std::shared_ptr<bool> destroyed_ = std::make_shared<bool>(false);
};

} // namespace torvane
