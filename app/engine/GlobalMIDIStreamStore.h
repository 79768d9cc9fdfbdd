#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "app/engine/MIDIEventLog.h"
#include "app/engine/ThrottledStore.h"
#include "model/MIDIEvent.h"
#include "platform/reactive/Published.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// The stream log: the newest 1,000 routed events, appended at full message rate and published to
// the log panel at most once per interval (80 ms) as one change. Main thread only. Made through
// create(): its pending publish holds it alive.
class GlobalMIDIStreamStore : public ThrottledStore<GlobalMIDIStreamStore> {
public:
    static constexpr std::size_t maxEvents = 1000;
    static constexpr Duration publishInterval = std::chrono::milliseconds(80);

    GlobalMIDIStreamStore(Passkey, Scheduler& scheduler) : ThrottledStore(scheduler, publishInterval) {}

    // What the log panel shows, oldest first.
    Published<MIDIEventLog> events;
    // Every event appended so far, the newest 1,000, oldest first, including those not yet
    // published; for copying and export.
    MIDIEventLog storage() const { return buffer_.snapshot(); }

    // Appends the event, dropping the oldest beyond 1,000, and schedules a publish.
    void append(const MIDIEvent& event) {
        buffer_.append(event);
        schedulePublish();
    }
    void append(MIDIEvent&& event) {
        buffer_.append(std::move(event));
        schedulePublish();
    }
    // Publishes the stored events (always one change of `events`).
    void publish() {
        events.set(buffer_.snapshot());
        settle();
    }
    // Empties the stored and the published events at once; a pending publish is dropped.
    void clear() {
        buffer_.clear();
        if (!events->empty()) events.set({});
        settle();
    }


private:
    MIDIEventLogBuffer buffer_{maxEvents};
};

} // namespace torvane
