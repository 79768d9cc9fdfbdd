#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "app/engine/MIDIEventLog.h"
#include "app/engine/StorePublishThrottle.h"
#include "model/MIDIEvent.h"
#include "platform/reactive/Published.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// The stream log: the newest 1,000 routed events, appended at full message rate and published to
// the log panel at most once per interval (80 ms) as one change. Main thread only. Made through
// create(): its pending publish holds it alive.
class GlobalMIDIStreamStore : public std::enable_shared_from_this<GlobalMIDIStreamStore> {
    struct Passkey {};

public:
    static constexpr std::size_t maxEvents = 1000;
    static constexpr Duration publishInterval = std::chrono::milliseconds(80);

    static std::shared_ptr<GlobalMIDIStreamStore> create(Scheduler& scheduler) {
        return std::make_shared<GlobalMIDIStreamStore>(Passkey{}, scheduler);
    }
    GlobalMIDIStreamStore(Passkey, Scheduler& scheduler) : throttle_(scheduler, publishInterval) {}

    // What the log panel shows, oldest first.
    Published<MIDIEventLog> events;
    // Every event appended so far, the newest 1,000, oldest first, including those not yet
    // published; for copying and export.
    MIDIEventLog storage() const { return buffer_.snapshot(); }

    // Appends the event, dropping the oldest beyond 1,000, and schedules a publish.
    void append(const MIDIEvent& event) {
        buffer_.append(event);
        throttle_.schedule(*this, &GlobalMIDIStreamStore::publish);
    }
    void append(MIDIEvent&& event) {
        buffer_.append(std::move(event));
        throttle_.schedule(*this, &GlobalMIDIStreamStore::publish);
    }
    // Publishes the stored events (always one change of `events`).
    void publish() {
        events.set(buffer_.snapshot());
        throttle_.settle();
    }
    // Empties the stored and the published events at once; a pending publish is dropped.
    void clear() {
        buffer_.clear();
        if (!events->empty()) events.set({});
        throttle_.settle();
    }

    bool pendingPublish() const { return throttle_.isPending(); }

private:
    MIDIEventLogBuffer buffer_{maxEvents};
    StorePublishThrottle throttle_;
};

} // namespace torvane
