#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "app/engine/ChannelUpdateBatch.h"
#include "model/ChannelState.h"
#include "model/MIDIEvent.h"
#include "platform/time/Scheduler.h"
#include "platform/time/WallClock.h"

namespace torvane {

// How the batcher reaches the sixteen channel states, which stay with their owner.
struct ChannelStatesAccess {
    using Change = std::function<void(std::vector<ChannelState>&)>;

    // The states as they are, channel 1 first.
    std::function<const std::vector<ChannelState>&()> read;
    // Runs the change on the states, then tells observers once.
    std::function<void(const Change&)> modify;

    // For an observable property with get() and modify(change) (Published, the engine's properties).
    template <typename Property>
    static ChannelStatesAccess of(Property& property) {
        return {[&property]() -> const std::vector<ChannelState>& { return property.get(); },
                [&property](const Change& change) { property.modify(change); }};
    }
};

// Applies fast, repetitive channel messages to the channel states in batches instead of one by one,
// since every change of the states redraws the channel views. Two batches keep the newest event
// per channel and kind and are applied together after a delay: the visual batch (16 ms) for
// controllers that only the channel state shows, the display-backfill batch (100 ms) for pitch
// bend, pressure and watched controllers, whose live values the meters already show. An event that
// would change nothing is not queued. Notes, program changes and sustain go through applyEventNow.
//
// Each batch has at most one flush task in flight: the first event queued while none is schedules
// one, which applies whatever the batch holds when it wakes. A flush that runs earlier (before a
// note) leaves that task in place, so every queued event is applied within its batch's delay
// without a task per early flush. Main thread only. A flush task does nothing once the batcher is
// gone.
class ChannelUpdateBatcher {
public:
    enum class Batch { visual, displayBackfill };

    static constexpr Duration visualFlushInterval = std::chrono::milliseconds(16);
    static constexpr Duration displayBackfillFlushInterval = std::chrono::milliseconds(100);

    ChannelUpdateBatcher(Scheduler& scheduler, const WallClock& clock, ChannelStatesAccess channels);
    ChannelUpdateBatcher(const ChannelUpdateBatcher&) = delete;
    ChannelUpdateBatcher& operator=(const ChannelUpdateBatcher&) = delete;

    // True for pitch bend and both pressures, and for a control change of a watched controller
    // other than sustain (64).
    static bool usesDisplayBackfill(const MIDIEvent& event, std::span<const std::int64_t> watchedCCNumbers);

    // Queue the event unless it has no key or would change nothing; the first event of an idle
    // batch schedules its flush.
    void enqueueVisualEvent(const MIDIEvent& event) { enqueue(Batch::visual, event); }
    void enqueueDisplayBackfill(const MIDIEvent& event) { enqueue(Batch::displayBackfill, event); }

    // Applies the batch's events in time order and publishes the states once (nothing when none
    // applies); the batch is left empty.
    void flushPendingEvents(Batch batch);
    // Applies the event to the state at the index and publishes, after flushing the visual batch so
    // that older controller changes reach the state first.
    void applyEventNow(const MIDIEvent& event, std::size_t channelIndex);
    // Empties both batches; flush tasks in flight will find nothing.
    void clear();

    const ChannelUpdateBatch& pendingEvents(Batch batch) const { return lane(batch).events; }
    // A flush task of the batch is in flight.
    bool isFlushScheduled(Batch batch) const { return lane(batch).flushScheduled; }

private:
    struct Lane {
        ChannelUpdateBatch events;
        bool flushScheduled = false;
        Duration delay;
    };

    Lane& lane(Batch batch) { return lanes_[static_cast<std::size_t>(batch)]; }
    const Lane& lane(Batch batch) const { return lanes_[static_cast<std::size_t>(batch)]; }
    void enqueue(Batch batch, const MIDIEvent& event);
    void runScheduledFlush(Batch batch);
    bool shouldSkip(Batch batch, const MIDIVisualEventKey& key, const MIDIEvent& event) const;

    Scheduler& scheduler_;
    const WallClock& clock_;
    ChannelStatesAccess channels_;
    std::array<Lane, 2> lanes_;
    // Expires with the batcher; the flush tasks hold it weakly.
    std::shared_ptr<ChannelUpdateBatcher*> alive_ = std::make_shared<ChannelUpdateBatcher*>(this);
};

} // namespace torvane
