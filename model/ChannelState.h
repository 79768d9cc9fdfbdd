#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/HeldMIDINote.h"
#include "model/MIDIEvent.h"
#include "model/RecentEventList.h"
#include "platform/time/WallClock.h"
#include "platform/time/WallTime.h"

namespace torvane {

// The live picture of one MIDI channel, a value. Applying an event is the only way it changes
// besides being created or cleared. Invariants: noteIsOn == !heldNotes.empty(); a coalescing key
// occurs at most once in recentEvents and in recentControlEvents; the history holds at most
// three programs.
struct ChannelState {
    static constexpr std::size_t programHistoryLimit = 3;
    static constexpr double idleAfterSeconds = 5.0;

    std::int64_t id;  // the channel, 1...16
    std::optional<std::string> customLabel;
    std::optional<std::string> latestNoteName;
    std::optional<std::int64_t> latestNoteNumber;
    std::optional<std::string> lastPlayedNoteName;
    std::optional<std::int64_t> lastPlayedNoteNumber;
    std::optional<std::int64_t> lastPlayedVelocity;
    std::optional<std::int64_t> velocity;
    bool noteIsOn = false;
    std::optional<std::int64_t> latestCCNumber;
    std::optional<std::int64_t> latestCCValue;
    std::optional<std::int64_t> cc74Value;
    std::map<std::int64_t, std::int64_t> watchedCCValues;  // every controller received, not only watched ones
    std::optional<std::int64_t> pitchBend;
    std::optional<std::int64_t> pressure;
    std::optional<std::int64_t> programChange;
    std::vector<std::int64_t> programChangeHistory;  // distinct programs, newest first
    RecentEventList recentEvents;                    // every applied event, coalesced
    RecentEventList recentNoteEvents;                // Note On and Note Off, not coalesced
    RecentEventList recentControlEvents;             // the other kinds except system exclusive, coalesced
    std::vector<HeldMIDINote> heldNotes;             // newest first, one per note number
    std::optional<WallTime> activityTimestamp;
    double activityIntensity = 0.0;

    // A fresh state for the channel.
    explicit ChannelState(std::int64_t channel) : id(channel) {}

    // Back to a fresh state, keeping the channel and the custom label.
    void clear();

    // Applies the event, whatever its channel, as if it happened at `now`.
    void apply(const MIDIEvent& event, WallTime now);
    void apply(const MIDIEvent& event, const WallClock& clock) { apply(event, clock.now()); }

    // The newest held note's name, else the last played note's name, else "--".
    std::string displayNoteName() const;
    // recentEvents without real-time and system-exclusive events, newest first.
    std::vector<MIDIEvent> channelEvents() const;
    // Whether channelEvents() keeps the event: neither real-time nor system exclusive.
    static bool isChannelEvent(const MIDIEvent& event) {
        return event.type != MIDIEventType::realtime && event.type != MIDIEventType::sysex;
    }
    // No held note, and no activity for more than idleAfterSeconds before `now`.
    bool isIdle(WallTime now) const;

    // With `allChannels`, whether any state of the table holds a note; otherwise whether the
    // channel's state does (false when the table has none for it).
    static bool hasHeldNotes(const std::map<std::int64_t, ChannelState>& states, std::int64_t channel,
                             bool allChannels);

    static void appendRecentEvent(const MIDIEvent& event, RecentEventList& list) { list.insertCoalescing(event); }

    friend bool operator==(const ChannelState&, const ChannelState&) = default;
};

} // namespace torvane
