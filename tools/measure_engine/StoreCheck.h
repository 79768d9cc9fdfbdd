#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/MIDIEventLog.h"
#include "model/ChannelState.h"

namespace torvane::measure {

// Checks what the engine's stores received against what midi_flood sends: every publication of the
// stream log must be a run of consecutive flood messages, and once the flood has stopped every
// channel state must show the newest note and controller values that the log holds for it.
// Main thread only.
class StoreCheck {
public:
    // A publication of the stream log.
    void checkLog(const MIDIEventLog& log);
    // The state of the log and channels with no flood running; the newest logged message is
    // remembered for report().
    void checkAtRest(const MIDIEventLog& log, const std::vector<ChannelState>& channels);

    // One line: publications and events checked, faults, the newest logged message.
    std::string report() const;

private:
    // Where in the flood's sequence the log's events stand, when they are consecutive messages.
    static std::optional<std::uint32_t> phaseOf(const MIDIEventLog& log);
    void fault(std::string what);

    std::uint64_t publications_ = 0;
    std::uint64_t eventsChecked_ = 0;
    std::uint64_t outOfSequence_ = 0;
    std::vector<std::string> faults_;
    std::string newestMessage_ = "none";
};

} // namespace torvane::measure
