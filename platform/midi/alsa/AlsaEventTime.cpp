/*
 * Works back from a reading of a queue's clock to the wall time at which an event was stamped; the
 * caller must pass a reading of the event's own queue.
 */
#include "platform/midi/alsa/AlsaEventTime.h"

namespace torvane::alsa {

namespace {

double seconds(const snd_seq_real_time_t& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

} // namespace

std::optional<int> realTimeStampQueue(const snd_seq_event_t& event) {
    if (event.queue == SND_SEQ_QUEUE_DIRECT || !snd_seq_ev_is_real(&event)) return std::nullopt;
    return event.queue;
}

WallTime eventArrivalTime(const snd_seq_event_t& event, WallTime readAt, const std::optional<QueueClockReading>& queue) {
    if (!queue || !realTimeStampQueue(event)) return readAt;
    // With the queue at 12.5 s, the stamp at 12.25 s and the wall clock at 1000 s, the age is 0.25
    // s and the arrival 999.75 s.
    const double age = seconds(queue->queueTime) - seconds(event.time.time);
    if (age < 0) return readAt;
    return queue->wallTime - age;
}

} // namespace torvane::alsa
