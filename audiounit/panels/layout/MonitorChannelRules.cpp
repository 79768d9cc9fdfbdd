/*
 * Derives what the monitor says about a channel from its state: activity, note, velocity and
 * program texts, and which events are listed. The functions keep nothing between calls; the time
 * and the filters are passed in. A null state is accepted throughout and reads as a channel with
 * nothing to show. Several functions answer related questions from the same conditions, so a
 * change to one often has to be made in its counterpart.
 */
#include "audiounit/panels/layout/MonitorChannelRules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>

#include "platform/text/UnicodeText.h"

namespace torvane::monitor_channel {

bool isHeld(const ChannelState* state) { return state != nullptr && !state->heldNotes.empty(); }

bool isFresh(const ChannelState* state, WallTime now) {
    // The limit itself is excluded: an age of exactly freshForSeconds is no longer fresh. A
    // timestamp later than `now` gives a negative age and counts as fresh.
    return state != nullptr && state->activityTimestamp && now - *state->activityTimestamp < freshForSeconds;
}

Activity activity(const ChannelState* state, WallTime now) {
    // The order decides: held wins over any age, and fresh is tested before the wider check for
    // recent, which includes its limit.
    if (isHeld(state)) return Activity::held;
    if (isFresh(state, now)) return Activity::fresh;
    if (state != nullptr && state->activityTimestamp && now - *state->activityTimestamp <= recentForSeconds) return Activity::recent;
    return Activity::idle;
}

std::optional<WallTime> activityChangesAt(const ChannelState* state, WallTime now) {
    if (state == nullptr || !state->activityTimestamp) return std::nullopt;
    const WallTime at = *state->activityTimestamp;
    // Tested before held, so a held channel whose activity is fresh still reports when that
    // freshness ends.
    if (isFresh(state, now)) return at + freshForSeconds;
    // A held channel shows no difference between recent and idle.
    if (!isHeld(state) && now - at <= recentForSeconds) return at + recentForSeconds;
    return std::nullopt;
}

double intensity(const ChannelState* state) { return state == nullptr ? 0.0 : std::clamp(state->activityIntensity, 0.0, 1.0); }

std::optional<std::string> noteNameText(const ChannelState* state) {
    if (state == nullptr) return std::nullopt;
    auto name = state->displayNoteName();
    // "--" is the placeholder for no note and is turned into an absent value here.
    if (name == "--") return std::nullopt;
    return name;
}

bool hasNoteInfo(const ChannelState* state) {
    if (state == nullptr) return false;
    // True exactly when noteBadgeText() gives something other than "None"; the two conditions have
    // to stay in step.
    return !state->heldNotes.empty() || state->displayNoteName() != "--" || state->lastPlayedNoteName || state->latestNoteName;
}

std::string noteBadgeText(const ChannelState* state) {
    if (state == nullptr) return "None";
    if (!state->heldNotes.empty()) return "HELD";
    if (state->displayNoteName() != "--" || state->lastPlayedNoteName || state->latestNoteName) return "RECENT";
    return "None";
}

std::optional<std::int64_t> shownVelocity(const ChannelState* state) {
    if (state == nullptr) return std::nullopt;
    // A held note comes first, and with several held the front one supplies the velocity.
    if (!state->heldNotes.empty()) return state->heldNotes.front().velocity;
    if (state->lastPlayedVelocity) return state->lastPlayedVelocity;
    return state->velocity;
}

std::string programChangeText(const ChannelState* state) {
    if (state == nullptr || !state->programChange) return "PC \u2014";
    return "PC " + std::to_string(*state->programChange);
}

namespace {

void removeAll(std::string& text, std::string_view what) {
    // The search resumes where the text was cut, so a match formed across the cut from earlier
    // characters stays. `what` must not be empty: it would be found again at the same place
    // without end.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

} // namespace

std::optional<std::int64_t> programNumberFromEventText(std::string_view text) {
    std::string cleaned(text);
    // The longest wording goes first. With "Program" removed first, "Program Change 12" would keep
    // "Change" in front of the number and read as none.
    for (const std::string_view word : {"Program Change", "Program", "PC"}) removeAll(cleaned, word);
    cleaned = trimmingWhitespaceAndNewlines(cleaned);
    // The leading run of numeric characters (any script's), read as a decimal number: a run that
    // holds other than ASCII digits reads as none, as does one too large.
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(cleaned.size());
    while (offset < length) {
        std::int32_t next = offset;
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(cleaned.data()), next, length, c);
        // Fractions and other numeric signs extend the run too, while a minus sign, a letter or
        // malformed UTF-8 ends it.
        if (c < 0 || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) == U_NT_NONE) break;
        offset = next;
    }
    if (offset == 0) return std::nullopt;
    std::int64_t value = 0;
    const auto* end = cleaned.data() + offset;
    const auto [stop, error] = std::from_chars(cleaned.data(), end, value);
    // The whole run has to be read: "12 Piano" gives 12, but "12½" stops before its end and gives
    // none.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<std::string> earlierProgramsText(const ChannelState* state,
                                               const std::function<std::string(const MIDIEvent&)>& eventText) {
    if (state == nullptr) return std::nullopt;
    std::vector<std::int64_t> numbers;
    for (const auto& event : state->channelEvents()) {
        // Only a program change's text names a program; formatting the others would find none.
        if (event.type != MIDIEventType::programChange) continue;
        const auto number = programNumberFromEventText(eventText(event));
        // The current program is left out. With 12 current and events naming 12, 7, 3 and 9 in
        // that order, the text is "7 · 3".
        if (!number || (state->programChange && *number == *state->programChange)) continue;
        numbers.push_back(*number);
        if (numbers.size() == 2) break;
    }
    if (numbers.empty()) return std::nullopt;
    std::string text = std::to_string(numbers.front());
    if (numbers.size() > 1) text += " \u00B7 " + std::to_string(numbers[1]);
    return text;
}

bool isListed(const MIDIEvent& event, const MonitorEventDisplayFilters& filters) {
    // An event without bytes gets -1, which fails each of the status byte tests below.
    const int first = event.rawBytes.empty() ? -1 : event.rawBytes[0];
    switch (event.type) {
    case MIDIEventType::noteOn:
    case MIDIEventType::noteOff: return filters.showNoteEvents;
    case MIDIEventType::controlChange: return filters.showControlChangeEvents;
    case MIDIEventType::programChange: return filters.showProgramChangeEvents;
    case MIDIEventType::pitchBend: return filters.showPitchBendEvents;
    case MIDIEventType::polyAftertouch:
    case MIDIEventType::channelPressure: return filters.showPressureEvents;
    // Start, continue and stop are listed; timing clock (0xF8) and active sensing (0xFE) stay out
    // even with system events shown.
    case MIDIEventType::realtime: return filters.showSystemEvents && first >= 0xFA && first <= 0xFC;
    case MIDIEventType::sysex: return filters.showSystemEvents && first == 0xF0;
    // Unrecognised events are listed only when they begin with a system status byte.
    case MIDIEventType::unknown: return filters.showSystemEvents && first >= 0xF0;
    }
    return false;
}

std::vector<MIDIEvent> visibleEvents(const ChannelState* state, const MonitorEventDisplayFilters& filters) {
    std::vector<MIDIEvent> events;
    if (state == nullptr) return events;
    // The events keep the order in which channelEvents() gives them.
    for (auto& event : state->channelEvents()) {
        if (isListed(event, filters)) events.push_back(std::move(event));
    }
    return events;
}

std::string channelAccessibilityText(std::int64_t channel, const std::optional<std::string>& label) {
    std::string text = "Channel " + std::to_string(channel);
    // Channel 3 labelled Lead reads "Channel 3, Lead", and without a label just "Channel 3".
    if (label) text += ", " + *label;
    return text;
}

} // namespace torvane::monitor_channel
