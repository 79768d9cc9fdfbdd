/*
 * Holds back repetitive channel messages in two lanes and writes them to the channel states in
 * groups. enqueue drops what shouldSkip finds redundant, stores the rest and starts a flush task
 * if the lane has none. That task, or applyEventNow for the visual lane, leads to
 * flushPendingEvents, which empties the lane and applies its events within one modify call.
 */
#include "app/engine/ChannelUpdateBatcher.h"

#include <algorithm>
#include <utility>

namespace torvane {
namespace {

std::optional<std::size_t> indexOfChannel(const MIDIEvent& event, std::size_t channelCount) {
    if (!event.channel() || *event.channel() < 1 || *event.channel() > static_cast<std::int64_t>(channelCount)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(*event.channel() - 1);
}

} // namespace

ChannelUpdateBatcher::ChannelUpdateBatcher(Scheduler& scheduler, const WallClock& clock, ChannelStatesAccess channels)
    : scheduler_(scheduler), clock_(clock), channels_(std::move(channels)) {
    lane(Batch::visual).delay = visualFlushInterval;
    lane(Batch::displayBackfill).delay = displayBackfillFlushInterval;
}

bool ChannelUpdateBatcher::usesDisplayBackfill(const MIDIEvent& event, std::span<const std::int64_t> watchedCCNumbers) {
    switch (event.type) {
    case MIDIEventType::pitchBend:
    case MIDIEventType::polyAftertouch:
    case MIDIEventType::channelPressure: return true;
    case MIDIEventType::controlChange:
        return event.controllerNumber() && *event.controllerNumber() != 64 &&
               std::find(watchedCCNumbers.begin(), watchedCCNumbers.end(), *event.controllerNumber()) !=
                   watchedCCNumbers.end();
    default: return false;
    }
}

bool ChannelUpdateBatcher::shouldSkip(Batch batch, const MIDIVisualEventKey& key, const MIDIEvent& event) const {
    // A queued event alone decides, because it will overwrite the state later. With 10 in the
    // state and 20 queued, an incoming 10 must still be queued, or the state would end at 20.
    if (const MIDIEvent* queued = lane(batch).events.find(key)) return setsSameValue(*queued, event);
    // The display-backfill batch also defers to what the visual batch holds.
    if (batch == Batch::displayBackfill) return shouldSkip(Batch::visual, key, event);
    return channelStateShows(channels_.read(), event);
}

void ChannelUpdateBatcher::enqueue(Batch batch, const MIDIEvent& event) {
    const auto key = MIDIVisualEventKey::of(event);
    if (!key || shouldSkip(batch, *key, event)) return;
    Lane& target = lane(batch);
    target.events.put(*key, event);
    if (target.flushScheduled) return;
    target.flushScheduled = true;
    scheduler_.postAfter(target.delay, [alive = std::weak_ptr(alive_), batch] {
        if (const auto self = alive.lock()) (*self)->runScheduledFlush(batch);
    });
}

void ChannelUpdateBatcher::runScheduledFlush(Batch batch) {
    // Reset before flushing: a listener that enqueues during the flush then gets a new task. With
    // the flag still set, its event would wait without one.
    lane(batch).flushScheduled = false;
    flushPendingEvents(batch);
}

void ChannelUpdateBatcher::flushPendingEvents(Batch batch) {
    Lane& source = lane(batch);
    if (source.events.empty()) return;
    const std::span<const MIDIEvent* const> events = source.events.takeInTimeOrder();
    const std::size_t channelCount = channels_.read().size();
    const auto applies = [channelCount](const MIDIEvent* event) {
        return indexOfChannel(*event, channelCount).has_value();
    };
    // Events whose channel has no state are dropped here, already taken from the batch, and
    // observers are not notified.
    if (std::none_of(events.begin(), events.end(), applies)) return;
    const WallTime now = clock_.now();
    const auto apply = [&events, now](std::vector<ChannelState>& states) {
        for (const MIDIEvent* event : events) {
            if (const auto index = indexOfChannel(*event, states.size())) states[*index].apply(*event, now);
        }
    };
    // The wrapper refers to the local lambda, which itself refers to local data, so modify has to
    // run the change before it returns.
    channels_.modify(std::cref(apply));
}

void ChannelUpdateBatcher::applyEventNow(const MIDIEvent& event, std::size_t channelIndex) {
    // Only the visual lane is drained; display-backfill events stay queued for their own flush.
    if (!lane(Batch::visual).events.empty()) flushPendingEvents(Batch::visual);
    if (channelIndex >= channels_.read().size()) return;
    const WallTime now = clock_.now();
    const auto apply = [&event, channelIndex, now](std::vector<ChannelState>& states) {
        states[channelIndex].apply(event, now);
    };
    channels_.modify(std::cref(apply));
}

void ChannelUpdateBatcher::clear() {
    // flushScheduled stays as it is: a task in flight still serves events queued after the clear,
    // possibly before a full delay has passed.
    for (Lane& each : lanes_) each.events.clear();
}

} // namespace torvane
