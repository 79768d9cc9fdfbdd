#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "audiounit/engine/RenderTiming.h"
#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"
#include "model/MIDIEvent.h"
#include "model/MIDIParser.h"

namespace torvane {

// Joins the render thread to the message thread: owns the host-MIDI queue, a fixed drain buffer,
// one parser (running status and system exclusive carry across records and drains) and the
// timestamp anchor of the render path. Shared by the processor and whatever shows the monitor.
class AUv3HostMIDIEventBridge {
public:
    static constexpr std::size_t drainCapacity = 512;

    // Throws std::bad_alloc when the queue cannot be allocated.
    AUv3HostMIDIEventBridge();
    ~AUv3HostMIDIEventBridge();
    AUv3HostMIDIEventBridge(const AUv3HostMIDIEventBridge&) = delete;
    AUv3HostMIDIEventBridge& operator=(const AUv3HostMIDIEventBridge&) = delete;

    // Message thread: up to 512 queued messages parsed into events, oldest first, each stamped with
    // the wall-clock time of the record that completed it.
    std::vector<MIDIEvent> drainEvents();

    ZKWHostMIDIEventQueue* queue() const { return queue_; }
    // Render thread only.
    TimestampAnchor& timestampAnchor() { return timestampAnchor_; }

private:
    ZKWHostMIDIEventQueue* queue_;
    std::unique_ptr<ZKWHostMIDIQueuedEvent[]> drainBuffer_;
    MIDIParser parser_;
    TimestampAnchor timestampAnchor_;
};

} // namespace torvane
