#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/time/Scheduler.h"

namespace torvane {

// The publish throttle the display stores share: a store writes its raw value at once and calls
// schedulePublish(); the first call after a publish posts one task that runs Store::publish() after
// the interval, later calls cost a flag test. The task holds the store alive until it has run. A
// publish that happens before the task is due (or a clear) calls settle(), which makes that task a
// no-op, so a store never publishes twice for one burst. A view that shows something else at the
// moment may take a pending publication along (publishAlong): still at most one per interval. Main
// thread only.
//
// Stores are made through create() (their constructor takes the base's Passkey), so that a pending
// publish can hold them.
template <typename Store>
class ThrottledStore : public std::enable_shared_from_this<Store> {
protected:
    struct Passkey {};

public:
    static std::shared_ptr<Store> create(Scheduler& scheduler) {
        return std::make_shared<Store>(Passkey{}, scheduler);
    }
    ThrottledStore(const ThrottledStore&) = delete;
    ThrottledStore& operator=(const ThrottledStore&) = delete;

    // A publish is scheduled and has not run yet.
    bool pendingPublish() const { return pending_; }
    // How long until the scheduled publish is due (less than nothing when it is late); nothing
    // when none is scheduled.
    std::optional<Duration> publishDueIn() const {
        if (!pending_) return std::nullopt;
        return dueAt_ - scheduler_.now();
    }

    // A publish is pending and may come now, an interval or more after the last.
    bool mayPublishAlong() const {
        return pending_ && (!publishedAt_ || scheduler_.now() - *publishedAt_ >= interval_);
    }
    // Publishes now what waits, where a publish is pending and the last one was at least an interval
    // ago, so that it shows together with something else shown at this moment; the scheduled
    // publish is dropped. True where it published.
    bool publishAlong() {
        if (!mayPublishAlong()) return false;
        scheduled_.cancel();
        static_cast<Store*>(this)->publish();
        return true;
    }

protected:
    ThrottledStore(Scheduler& scheduler, Duration interval) : scheduler_(scheduler), interval_(interval) {}
    ~ThrottledStore() = default;

    void schedulePublish() {
        if (pending_) return;
        pending_ = true;
        dueAt_ = scheduler_.now() + interval_;
        scheduled_ = scheduler_.postAfter(interval_, [keepAlive = this->shared_from_this(), ticket = ticket_] {
            if (ticket == keepAlive->ticket_) keepAlive->publish();
        });
    }
    // The store has published or been cleared: nothing is pending any more.
    void settle() {
        pending_ = false;
        ++ticket_;
        publishedAt_ = scheduler_.now();
    }

private:
    Scheduler& scheduler_;
    Duration interval_;
    bool pending_ = false;
    MonotonicTime dueAt_{};
    std::uint64_t ticket_ = 0;  // identifies the task now pending
    TaskHandle scheduled_;
    std::optional<MonotonicTime> publishedAt_;
};

} // namespace torvane
