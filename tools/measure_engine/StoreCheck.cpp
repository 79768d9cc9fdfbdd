/*
 * Compares the engine's log and channel states with the messages FloodSequence generates, and sums
 * up the result in one line of text. checkLog judges a publication by looking for a starting phase
 * that fits it. checkAtRest puts the final log through the same check, then reduces it to the
 * newest values per channel and holds the channel states against them. Counters and faults
 * accumulate for the life of the object, since nothing here resets them.
 */
#include "tools/measure_engine/StoreCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "tools/measure_app/FloodSequence.h"

namespace torvane::measure {
namespace {

bool isFloodMessage(const MIDIEvent& event, std::uint32_t n) {
    const auto expected = FloodSequence::message(n % FloodSequence::period);
    return event.rawBytes.size() == expected.size() && std::equal(expected.begin(), expected.end(), event.rawBytes.begin());
}

std::string hexBytes(const MIDIEvent& event) {
    std::string text;
    // A space, two hex digits and the terminating null fill these four chars exactly.
    char byte[4];
    for (const std::uint8_t value : event.rawBytes.span()) {
        std::snprintf(byte, sizeof byte, text.empty() ? "%02X" : " %02X", value);
        text += byte;
    }
    return text;
}

} // namespace

// Tries each phase as the place of the first event and accepts the first one from which all later
// events follow, so a publication may begin anywhere in the sequence. isFloodMessage wraps the
// index, so a log that starts at the last message of a period continues with message 0.
std::optional<std::uint32_t> StoreCheck::phaseOf(const MIDIEventLog& log) {
    if (log.empty()) return std::nullopt;
    for (std::uint32_t phase = 0; phase < FloodSequence::period; ++phase) {
        if (!isFloodMessage(log[0], phase)) continue;
        bool consecutive = true;
        for (std::size_t i = 1; i < log.size() && consecutive; ++i) {
            consecutive = isFloodMessage(log[i], phase + static_cast<std::uint32_t>(i));
        }
        if (consecutive) return phase;
    }
    return std::nullopt;
}

void StoreCheck::fault(std::string what) {
    // Only the first five descriptions are kept, which bounds the report line; outOfSequence_ goes
    // on counting beyond them.
    if (faults_.size() < 5) faults_.push_back(std::move(what));
}

void StoreCheck::checkLog(const MIDIEventLog& log) {
    // phaseOf finds no phase in an empty log, so without this return a cleared log would count as
    // out of sequence.
    if (log.empty()) return;
    ++publications_;
    eventsChecked_ += log.size();
    if (!phaseOf(log)) {
        ++outOfSequence_;
        fault("a log publication of " + std::to_string(log.size()) + " events is not the flood's sequence");
    }
}

void StoreCheck::checkAtRest(const MIDIEventLog& log, const std::vector<ChannelState>& channels) {
    checkLog(log);
    if (log.empty()) return;
    newestMessage_ = hexBytes(log.back());
    // The newest value of each channel's controllers, and its newest note-on, by the log.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> controllers;
    std::map<std::int64_t, std::int64_t> notes;
    // The log runs from oldest to newest, so a later event overwrites an earlier one: controller 7
    // at 10 and then at 22 leaves 22 to compare.
    for (const MIDIEvent& event : log) {
        if (!event.channel()) continue;
        if (event.type == MIDIEventType::controlChange) {
            controllers[{*event.channel(), *event.controllerNumber()}] = *event.controllerValue();
        } else if (event.type == MIDIEventType::noteOn) {
            notes[*event.channel()] = *event.noteNumber();
        }
    }
    for (const auto& [key, value] : controllers) {
        // Channels count from 1 and the vector from 0, so channel 16 is element 15; at() throws if
        // the vector is shorter.
        const ChannelState& state = channels.at(static_cast<std::size_t>(key.first - 1));
        const auto shown = state.watchedCCValues.find(key.second);
        if (shown == state.watchedCCValues.end() || shown->second != value) {
            fault("channel " + std::to_string(key.first) + " does not show controller " + std::to_string(key.second) +
                  " at " + std::to_string(value));
        }
    }
    for (const auto& [channel, note] : notes) {
        if (channels.at(static_cast<std::size_t>(channel - 1)).lastPlayedNoteNumber != note) {
            fault("channel " + std::to_string(channel) + " does not show note " + std::to_string(note));
        }
    }
}

std::string StoreCheck::report() const {
    std::string text = std::to_string(publications_) + " log publications (" + std::to_string(eventsChecked_) +
                       " events) checked, " + std::to_string(outOfSequence_) + " out of sequence; newest logged message: " +
                       newestMessage_ + "; ";
    if (faults_.empty()) return text + "channel states agree with the log";
    text += "faults:";
    for (const std::string& each : faults_) text += " [" + each + "]";
    return text;
}

} // namespace torvane::measure
