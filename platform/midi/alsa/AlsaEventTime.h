#pragma once

#include <alsa/asoundlib.h>

#include <optional>

#include "platform/time/WallTime.h"

namespace torvane::alsa {

// A queue's real time and the wall time, read one right after the other.
struct QueueClockReading {
    snd_seq_real_time_t queueTime{};
    WallTime wallTime;
};

// The queue whose real time an event carries as its time stamp (it came through that queue, or
// through a subscription that stamps events on arrival); nothing for an event sent directly or
// stamped in ticks.
std::optional<int> realTimeStampQueue(const snd_seq_event_t& event);

// When an event arrived: for an event stamped with a queue's real time, as long before the reading
// of that queue as its stamp is before the queue's time there; otherwise (no such stamp, no reading,
// or a stamp later than the reading) when it was read.
WallTime eventArrivalTime(const snd_seq_event_t& event, WallTime readAt, const std::optional<QueueClockReading>& queue);

} // namespace torvane::alsa
