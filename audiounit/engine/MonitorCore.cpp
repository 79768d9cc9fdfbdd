/*
 * Folds incoming MIDI events into the monitor's state and derives display values from it. An event
 * passes through the clock tracker, then its channel's state, then the rolling list. Clock changes
 * go through storeClockState(), whether they come from a message, from expiry or from a reset. A
 * clock that falls silent is stopped only when expireStaleClock() is called with the current time.
 * The display readers look up the selected channel and change nothing.
 */
#include "audiounit/engine/MonitorCore.h"

#include "audiounit/engine/MonitorSelectionRules.h"
#include "model/MIDIEventText.h"

namespace torvane {
namespace {

constexpr std::uint8_t timingClock = 0xF8;
constexpr std::uint8_t start = 0xFA;
constexpr std::uint8_t continueClock = 0xFB;
constexpr std::uint8_t stop = 0xFC;

std::optional<std::uint8_t> realtimeByte(const MIDIEvent& event) {
    if (event.type != MIDIEventType::realtime || event.rawBytes.empty()) return std::nullopt;
    return event.rawBytes[0];
}

// Timing clock comes 24 times per quarter note and would crowd the list, so of the realtime
// messages only start, continue and stop enter. A realtime event without bytes compares unequal to
// all three and stays out too.
bool entersRollingList(const MIDIEvent& event) {
    if (event.type != MIDIEventType::realtime) return true;
    const auto byte = realtimeByte(event);
    return byte == start || byte == continueClock || byte == stop;
}

} // namespace

MonitorCore::ChannelStates MonitorCore::makeChannelStates() {
    ChannelStates states;
    for (std::int64_t channel = 1; channel <= 16; ++channel) states.emplace(channel, ChannelState(channel));
    return states;
}

void MonitorCore::apply(const MIDIEvent& event, WallTime now) {
    lastReceivedEventAt = event.timestamp;
    applyClockMessage(event);
    if (event.channel() && isChannel(*event.channel())) {
        // A channel missing from the map gets a fresh state here instead of losing the event.
        channelStates.try_emplace(*event.channel(), *event.channel()).first->second.apply(event, now);
    }
    if (entersRollingList(event)) rollingEvents.insertFront(event);
}

void MonitorCore::applyClockMessage(const MIDIEvent& event) {
    const auto byte = realtimeByte(event);
    if (!byte) return;
    std::optional<MIDIClockTempoUpdate> update;
    switch (*byte) {
    case start:
    case continueClock: update = midiClockTempoTracker.handleStart(event.timestamp); break;
    case timingClock: update = midiClockTempoTracker.handleClockTick(event.timestamp); break;
    case stop: stopClock(); return;
    default: return;
    }
    if (!update) return;
    storeClockState(update->state);
    // A counter, since two beats at a steady tempo can leave the clock state equal; a reader sees
    // the beat by the changed number.
    if (update->isQuarterNotePulse && update->state.isActive) ++clockBeatPulseID;
}

void MonitorCore::stopClock() { storeClockState(midiClockTempoTracker.reset()); }

bool MonitorCore::isClockStale(WallTime now) const {
    const auto lastTick = midiClockTempoTracker.lastTickAt();
    // Without a last tick nothing is stale; a tick exactly clockStaleAfterSeconds old already is.
    return lastTick && now - *lastTick >= clockStaleAfterSeconds;
}

void MonitorCore::expireStaleClock(WallTime now) {
    if (isClockStale(now)) stopClock();
}

// Goes further than stopClock(): the tracker is replaced and the pulse count returns to 0. The
// state is taken from the new tracker, so the two agree.
void MonitorCore::resetClockTempo() {
    midiClockTempoTracker = MIDIClockTempoTracker();
    clockBeatPulseID = 0;
    storeClockState(midiClockTempoTracker.lastPublishedState());
}

// Leaves the selected channel number alone. Pointers from channelState() must not be kept across
// this call, as the map's contents are replaced.
void MonitorCore::clear() {
    channelStates = makeChannelStates();
    rollingEvents.clear();
    lastReceivedEventAt.reset();
    resetClockTempo();
}

void MonitorCore::storeClockState(const MIDIClockTempoState& state) {
    // The state's equality leaves out the pulse time: only what a reader shows counts as a change.
    if (state != midiClockTempoState) midiClockTempoState = state;
}

const ChannelState* MonitorCore::channelState(std::int64_t channel) const {
    const auto found = channelStates.find(channel);
    return found == channelStates.end() ? nullptr : &found->second;
}

ChannelState MonitorCore::selectedChannelState() const {
    const ChannelState* state = channelState(selectedChannelNumber);
    return state ? *state : ChannelState(selectedChannelNumber);
}

std::vector<MIDIControllerDefinition> MonitorCore::watchedControllerRows(std::span<const std::int64_t> controllers,
                                                                         bool includeEmpty) const {
    const ChannelState* state = channelState(selectedChannelNumber);
    std::vector<MIDIControllerDefinition> rows;
    rows.reserve(controllers.size());
    for (const std::int64_t number : controllers) {
        MIDIControllerDefinition definition = MIDIControllerDefinition::forNumber(number);
        if (includeEmpty || (state && state->watchedCCValues.contains(definition.number))) {
            rows.push_back(std::move(definition));
        }
    }
    return rows;
}

std::string MonitorCore::noteStatusLabel() const {
    const ChannelState* state = channelState(selectedChannelNumber);
    if (!state) return "None";
    if (!state->heldNotes.empty()) return "Held";
    if (state->lastPlayedNoteName || state->latestNoteName) return "Recent";
    return "None";
}

std::optional<std::string> MonitorCore::heldNoteSummary() const {
    const ChannelState* state = channelState(selectedChannelNumber);
    // The summary names notes from the second in the list on, so a single held note gives nothing.
    // Four held notes read "4 held / " and the names at indexes 1 and 2; the others are only
    // counted.
    if (!state || state->heldNotes.size() < 2) return std::nullopt;
    std::string summary = std::to_string(state->heldNotes.size());
    summary += " held / ";
    summary += noteName(state->heldNotes[1].noteNumber);
    if (state->heldNotes.size() > 2) {
        summary += ' ';
        summary += noteName(state->heldNotes[2].noteNumber);
    }
    return summary;
}

std::optional<std::string> MonitorCore::pitchBendDisplayText(PitchBendDisplayRange sourceRange) const {
    const ChannelState* state = channelState(selectedChannelNumber);
    // No bend held gives nothing, while "--" further down means a bend is held but has no semitone
    // value for this range.
    if (!state || !state->pitchBend) return std::nullopt;
    if (sourceRange == PitchBendDisplayRange::noBends) return "PB 0";
    const auto value = semitones(state->pitchBend, sourceRange);
    return value ? semitoneText(*value) : "--";
}

} // namespace torvane
