#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audiounit/engine/RollingEventList.h"
#include "model/ChannelState.h"
#include "model/MIDIClockTempoState.h"
#include "model/MIDIClockTempoTracker.h"
#include "model/MIDIControllerDefinition.h"
#include "model/MIDIEvent.h"
#include "model/PitchBendDisplayRange.h"
#include "platform/time/WallTime.h"

namespace torvane {

// The plugin's whole monitor state as one value: the inspected channel, the state of every channel,
// the newest events and the tempo followed from MIDI clock. Every event is applied at once; every
// clock message, whatever sent it, feeds the one tracker.
struct MonitorCore {
    using ChannelStates = std::map<std::int64_t, ChannelState>;

    static constexpr std::size_t maxRollingEvents = 192;
    // A clock that has not ticked for this long has stopped.
    static constexpr double clockStaleAfterSeconds = 1.25;

    std::int64_t selectedChannelNumber = 1;
    ChannelStates channelStates = makeChannelStates();
    // Newest first. Real-time messages other than Start, Continue and Stop stay out: no panel lists
    // them, and a steady stream of them (clock, active sensing) would push every listed event out.
    RollingEventList rollingEvents{maxRollingEvents};
    MIDIClockTempoState midiClockTempoState = MIDIClockTempoState::inactive;
    std::int64_t clockBeatPulseID = 0;  // counts quarter notes while the clock runs
    std::optional<WallTime> lastReceivedEventAt;
    MIDIClockTempoTracker midiClockTempoTracker;

    // A fresh state for each channel 1...16.
    static ChannelStates makeChannelStates();

    // Applies one drained event as happening at `now`.
    void apply(const MIDIEvent& event, WallTime now);
    // Start, Continue, Timing Clock and Stop drive the tempo; other events are ignored.
    void applyClockMessage(const MIDIEvent& event);
    // The clock stopped: the tempo stays shown, inactive.
    void stopClock();
    // The clock's last tick is clockStaleAfterSeconds or more before `now`.
    bool isClockStale(WallTime now) const;
    // Stops the clock when it is stale at `now`.
    void expireStaleClock(WallTime now);
    // Forgets the tempo altogether.
    void resetClockTempo();
    // Back to no channel activity, no events and no tempo; the selected channel stays.
    void clear();

    // The selected channel's state, or a fresh one when the table has none.
    ChannelState selectedChannelState() const;
    // The channel's state, or null when the table has none.
    const ChannelState* channelState(std::int64_t channel) const;

    // One definition per listed controller (clamped, repeats kept); without `includeEmpty` only those
    // for which the selected channel holds a value.
    std::vector<MIDIControllerDefinition> watchedControllerRows(std::span<const std::int64_t> controllers,
                                                                bool includeEmpty) const;
    // "Held", "Recent" or "None" for the selected channel.
    std::string noteStatusLabel() const;
    // "3 held / E4 C4": the count and the second and third newest held notes; nothing below two.
    std::optional<std::string> heldNoteSummary() const;
    // The selected channel's bend in semitones of the source range; nothing without a bend.
    std::optional<std::string> pitchBendDisplayText(PitchBendDisplayRange sourceRange) const;

private:
    void storeClockState(const MIDIClockTempoState& state);
};

} // namespace torvane
