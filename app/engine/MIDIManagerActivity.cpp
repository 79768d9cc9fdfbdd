// Time-dependent state: the once-a-second activity check, the clock tempo and the channel fade.
#include <algorithm>

#include "app/engine/MIDIManager.h"

namespace torvane {

namespace {

constexpr double inputWaitingAfter = 10.0;
// In seconds. MIDI clock sends 24 ticks per quarter note, so at 120 BPM, or 48 ticks a second,
// this is a gap of 60 ticks.
constexpr double clockTimeoutAfter = 1.25;
constexpr double channelFadeAfter = 5.0;

bool showsSomething(const ChannelState& state) {
    return state.latestNoteName || state.latestNoteNumber || state.lastPlayedNoteName || state.lastPlayedNoteNumber ||
           state.lastPlayedVelocity || state.velocity || state.latestCCNumber || state.latestCCValue ||
           state.cc74Value || !state.watchedCCValues.empty() || state.pitchBend || state.pressure ||
           state.programChange;
}

// Held notes keep a channel from fading however long they last. With the last activity at 100.0 s,
// a check at 105.0 is too early and one at 106.0 fades. The fade removes the timestamp, so it
// happens once until new activity sets another.
bool shouldFade(const ChannelState& state, WallTime now) {
    return state.heldNotes.empty() && state.activityTimestamp && now - *state.activityTimestamp > channelFadeAfter &&
           showsSomething(state);
}

} // namespace

void MIDIManager::handleInactivityTick() {
    const WallTime now = services_.clock.now();
    checkMIDIActivity(now);
    const auto& states = channels.get();
    // Looking first keeps channels from being modified every second when nothing is due.
    if (std::none_of(states.begin(), states.end(), [&](const ChannelState& s) { return shouldFade(s, now); })) return;
    channels.modify([&](std::vector<ChannelState>& all) {
        for (ChannelState& state : all) {
            if (!shouldFade(state, now)) continue;
            // Only the signs of activity go; the last note, controller and other values stay on
            // show.
            state.noteIsOn = false;
            state.activityTimestamp.reset();
            state.activityIntensity = 0.0;
        }
    });
}

void MIDIManager::checkMIDIActivity(WallTime now) {
    if (isPaused.get()) {
        isWaitingForMIDIActivity.setIfChanged(false);
        markClockStopped();
        return;
    }
    const InputSelection selection = inputSelection.get();
    // The virtual destination and the all-inputs selection count as present even with no endpoint
    // connected.
    const bool inputPresent = !connectedEndpoints_.empty() || selection.isVirtualDestination() || selection.isAll();
    if (isMonitoring.get() && inputPresent) {
        // With no activity recorded yet, waiting shows at once instead of after ten seconds.
        if (!lastMIDIActivityAt.get()) {
            isWaitingForMIDIActivity.setIfChanged(true);
            return;
        }
        isWaitingForMIDIActivity.setIfChanged(now - *lastMIDIActivityAt.get() >= inputWaitingAfter);
        checkClockTimeout(now);
        return;
    }
    isWaitingForMIDIActivity.setIfChanged(false);
    // A clock endpoint can be connected without a monitored input, and its tempo then still runs
    // until it times out. Without one the tempo is reset.
    if (connectedClockEndpoint_) {
        checkClockTimeout(now);
    } else {
        resetClockTempoTracker();
    }
}

// The check runs once a second, so a stopped clock is noticed roughly 1.25 to 2.25 seconds after
// its last tick.
void MIDIManager::checkClockTimeout(WallTime now) {
    const auto lastTick = midiClockTempoTracker_.lastTickAt();
    if (lastTick && now - *lastTick >= clockTimeoutAfter) publishClockTempoState(midiClockTempoTracker_.reset());
}

// Without a wanted id even an event of unknown source passes; with one, such an event is rejected.
bool MIDIManager::isFromSelectedClockSource(const SourceInfo* source) const {
    const auto& wanted = selectedClockSourcePreference->sourceID;
    if (!wanted) return true;
    return source && source->uniqueID == *wanted;
}

void MIDIManager::handleClockMessage(const MIDIEvent& event, const SourceInfo* source) {
    if (event.rawBytes.empty() || !globalFilters->realtime || !isFromSelectedClockSource(source)) return;
    std::optional<MIDIClockSourceIdentity> identity;
    if (source) identity = MIDIClockSourceIdentity{source->endpoint, source->uniqueID, std::string(source->displayName.view())};
    std::optional<MIDIClockTempoUpdate> update;
    // These are the MIDI real-time status bytes: F8 is a clock tick, FA start, FB continue and FC
    // stop. Continue is handled exactly like start.
    switch (event.rawBytes[0]) {
    case 0xF8:
        update = identity ? midiClockTempoTracker_.handleClockTick(event.timestamp, *identity)
                          : midiClockTempoTracker_.handleClockTick(event.timestamp);
        break;
    case 0xFA:
    case 0xFB:
        update = identity ? midiClockTempoTracker_.handleStart(event.timestamp, *identity)
                          : midiClockTempoTracker_.handleStart(event.timestamp);
        break;
    case 0xFC: markClockStopped(); return;
    default: return;
    }
    if (!update) return;
    publishClockTempoState(update->state);
    // The id is a counter, so each beat gives a new value even when the tempo state is unchanged.
    if (update->isQuarterNotePulse && update->state.isActive) clockBeatPulseID.set(clockBeatPulseID.get() + 1);
}

} // namespace torvane
