#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Subscription.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// One repeating timer of a cadence shared by every view that follows it (the channel boxes' 0.5 s
// timeline, for one): the timer runs while anyone listens and stops with the last listener. On the
// scheduler's thread only. A listener added during a tick hears the next one; one removed during a
// tick is not called again.
class SharedTicker {
public:
    using Listener = std::function<void()>;

    SharedTicker(Scheduler& scheduler, Duration interval) : scheduler_(scheduler), interval_(interval) {}
    SharedTicker(const SharedTicker&) = delete;
    SharedTicker& operator=(const SharedTicker&) = delete;

    [[nodiscard]] Subscription subscribe(Listener listener) {
        const std::uint64_t key = nextKey_++;
        state_->listeners.emplace(key, std::make_shared<Listener>(std::move(listener)));
        if (!timer_.isActive()) {
            timer_ = scheduler_.repeatEvery(interval_, [state = std::weak_ptr<State>(state_)] {
                if (auto alive = state.lock()) alive->tick();
            });
        }
        return Subscription([this, key, state = std::weak_ptr<State>(state_)] {
            auto alive = state.lock();
            if (!alive) return;
            alive->listeners.erase(key);
            if (alive->listeners.empty()) timer_.cancel();
        });
    }

    std::size_t listenerCount() const { return state_->listeners.size(); }
    bool isRunning() const { return timer_.isActive(); }

private:
    struct State {
        std::map<std::uint64_t, std::shared_ptr<Listener>> listeners;

        void tick() {
            std::vector<std::pair<std::uint64_t, std::weak_ptr<Listener>>> now;
            for (const auto& [key, listener] : listeners) now.emplace_back(key, listener);
            for (const auto& [key, listener] : now) {
                // Still subscribed: a listener may unsubscribe another during the tick.
                if (!listeners.contains(key)) continue;
                if (auto call = listener.lock()) (*call)();
            }
        }
    };

    Scheduler& scheduler_;
    Duration interval_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::uint64_t nextKey_ = 0;
    ScopedTask timer_;
};

} // namespace torvane
