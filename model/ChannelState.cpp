/*
 * Folds incoming events into the state of one channel and answers questions about it. Applying an
 * event runs in two stages: a switch on the type updates the fields that type owns and picks an
 * intensity, then shared code refreshes the note flag, the activity stamp and the recent lists.
 * The held notes, kept newest first, decide the shown name and velocity, the note flag and
 * idleness, so they must be up to date before that second stage.
 */
#include "model/ChannelState.h"

#include <algorithm>
#include <cmath>

#include "model/MIDIEventText.h"

namespace torvane {
namespace {

constexpr double unknownValueIntensity = 64.0 / 127.0;
constexpr double noteOffIntensity = 0.25;
constexpr double pitchBendIntensityFloor = 0.18;
constexpr double programChangeIntensity = 0.55;
constexpr double systemIntensity = 0.2;

double valueIntensity(const std::optional<std::int64_t>& value) {
    // Not clamped: 127 gives 1.0, and a missing value gives about 0.504.
    return value ? static_cast<double>(*value) / 127.0 : unknownValueIntensity;
}

void removeHeldNote(std::vector<HeldMIDINote>& held, std::int64_t noteNumber) {
    std::erase_if(held, [noteNumber](const HeldMIDINote& note) { return note.noteNumber == noteNumber; });
}

} // namespace

// Overwriting the whole object resets every field without naming it; the label has to be moved out
// before the assignment replaces it.
void ChannelState::clear() {
    ChannelState fresh(id);
    fresh.customLabel = std::move(customLabel);
    *this = std::move(fresh);
}

void ChannelState::apply(const MIDIEvent& event, WallTime now) {
    // Stays in force for the types whose cases only break: real-time, system exclusive and
    // unknown.
    double intensity = systemIntensity;
    switch (event.type) {
    case MIDIEventType::noteOn: {
        const auto number = event.noteNumber();
        const auto noteVelocity = event.velocity();
        latestNoteNumber = number;
        lastPlayedNoteNumber = number;
        if (number) {
            latestNoteName = noteName(*number);
            lastPlayedNoteName = latestNoteName;
        } else {
            latestNoteName.reset();
            lastPlayedNoteName.reset();
        }
        lastPlayedVelocity = noteVelocity;
        velocity = noteVelocity;
        if (number) {
            // Removing first keeps one entry per number and makes a repeated note the newest: with
            // 64 and 60 held, another Note On for 60 gives 60, 64.
            removeHeldNote(heldNotes, *number);
            heldNotes.insert(heldNotes.begin(), HeldMIDINote{*number, noteVelocity.value_or(0), now});
        }
        intensity = valueIntensity(noteVelocity);
        break;
    }
    case MIDIEventType::noteOff:
        if (const auto number = event.noteNumber()) removeHeldNote(heldNotes, *number);
        // Falls back to the newest note still down, not the release velocity. With 64 (velocity
        // 90) held over 60 (velocity 100), releasing 64 shows 100.
        velocity = heldNotes.empty() ? lastPlayedVelocity : std::optional<std::int64_t>(heldNotes.front().velocity);
        intensity = noteOffIntensity;
        break;
    case MIDIEventType::controlChange: {
        const auto number = event.controllerNumber();
        const auto value = event.controllerValue();
        latestCCNumber = number;
        latestCCValue = value;
        // An incomplete message still replaces the latest number and value above, but leaves the
        // per-controller values alone.
        if (number && value) {
            watchedCCValues[*number] = *value;
            if (*number == 74) cc74Value = value;
        }
        intensity = valueIntensity(value);
        break;
    }
    case MIDIEventType::pitchBend: {
        const auto bend = event.pitchBend();
        pitchBend = bend;
        // A bend of -4096 gives 0.5; a centred or missing bend gives 0 and is raised to the floor
        // below.
        const double magnitude = bend ? std::abs(static_cast<double>(*bend)) / 8192.0 : 0.0;
        intensity = std::clamp(magnitude, pitchBendIntensityFloor, 1.0);
        break;
    }
    case MIDIEventType::polyAftertouch:
    case MIDIEventType::channelPressure:
        pressure = event.pressure();
        intensity = valueIntensity(event.pressure());
        break;
    case MIDIEventType::programChange:
        if (const auto number = event.programNumber(); !number) {
            programChange.reset();
            programChangeHistory.clear();
        } else if (programChange != number) {
            const std::int64_t program = *number;
            // Dropping an earlier occurrence keeps the programs distinct: 5, 3, 1 followed by 3
            // becomes 3, 5, 1, while 9 instead gives 9, 5, 3 after the trim.
            std::erase(programChangeHistory, program);
            programChangeHistory.insert(programChangeHistory.begin(), program);
            if (programChangeHistory.size() > programHistoryLimit) programChangeHistory.resize(programHistoryLimit);
            programChange = program;
        }
        intensity = programChangeIntensity;
        break;
    case MIDIEventType::realtime:
    case MIDIEventType::sysex:
    case MIDIEventType::unknown:
        break;
    }

    // Only note events change the held notes, so other types can leave the flag as it is.
    if (event.isNoteEvent()) noteIsOn = !heldNotes.empty();
    activityIntensity = intensity;
    activityTimestamp = now;

    const auto key = coalescingKey(event);
    recentEvents.insertCoalescing(event, key);
    if (event.isNoteEvent()) {
        recentNoteEvents.insertFront(event);
    } else if (event.type != MIDIEventType::sysex) {
        recentControlEvents.insertCoalescing(event, key);
    }
}

std::string ChannelState::displayNoteName() const {
    if (!heldNotes.empty()) return noteName(heldNotes.front().noteNumber);
    if (lastPlayedNoteName) return *lastPlayedNoteName;
    if (latestNoteName) return *latestNoteName;
    return "--";
}

std::vector<MIDIEvent> ChannelState::channelEvents() const {
    std::vector<MIDIEvent> events;
    events.reserve(recentEvents.size());
    // Events of unknown type pass this filter too.
    std::copy_if(recentEvents.begin(), recentEvents.end(), std::back_inserter(events), isChannelEvent);
    return events;
}

bool ChannelState::isIdle(WallTime now) const {
    if (!heldNotes.empty()) return false;
    // A channel that never saw an event is idle. The comparison is strict, so exactly 5.0 seconds
    // of silence is not yet idle.
    return !activityTimestamp || now - *activityTimestamp > idleAfterSeconds;
}

bool ChannelState::hasHeldNotes(const std::map<std::int64_t, ChannelState>& states, std::int64_t channel,
                                bool allChannels) {
    if (allChannels) {
        return std::any_of(states.begin(), states.end(),
                           [](const auto& entry) { return !entry.second.heldNotes.empty(); });
    }
    const auto found = states.find(channel);
    return found != states.end() && !found->second.heldNotes.empty();
}

} // namespace torvane
