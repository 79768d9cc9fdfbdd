#pragma once

#include <cstdint>
#include <memory>

#include "platform/time/Scheduler.h"

namespace torvane {

// Keeps at most one delayed publish of a display store pending. The store writes its raw value at
// once and calls schedule(); the first call after a publish posts one task that runs the publish
// after the interval, later calls cost a flag test. The task holds the store alive until it has run.
// A publish that happens before the task is due (or a clear) makes that task a no-op, so a store
// never publishes twice for one burst. Main thread only.
class StorePublishThrottle {
public:
    StorePublishThrottle(Scheduler& scheduler, Duration interval) : scheduler_(scheduler), interval_(interval) {}
    StorePublishThrottle(const StorePublishThrottle&) = delete;
    StorePublishThrottle& operator=(const StorePublishThrottle&) = delete;

    // Posts `publish` (a member of Store, which owns this throttle) to run on `store` after the
    // interval, unless one is pending.
    template <typename Store>
    void schedule(Store& store, void (Store::*publish)()) {
        if (pending_) return;
        pending_ = true;
        scheduler_.postAfter(interval_, [keepAlive = store.shared_from_this(), publish, this, ticket = ticket_] {
            if (ticket == ticket_) ((*keepAlive).*publish)();
        });
    }

    // The store has published or been cleared: nothing is pending any more.
    void settle() {
        pending_ = false;
        ++ticket_;
    }

    bool isPending() const { return pending_; }
    Duration interval() const { return interval_; }

private:
    Scheduler& scheduler_;
    Duration interval_;
    bool pending_ = false;
    std::uint64_t ticket_ = 0;  // identifies the task now pending
};

} // namespace torvane
