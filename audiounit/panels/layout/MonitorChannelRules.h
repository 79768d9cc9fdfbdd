#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audiounit/engine/MonitorSnapshots.h"
#include "model/ChannelState.h"
#include "model/MIDIEvent.h"
#include "platform/time/WallTime.h"

// How the plugins' panels judge and describe one channel. A channel without a state is a null
// pointer: every rule has a form for it.
namespace torvane::monitor_channel {

inline constexpr double freshForSeconds = 0.45;
inline constexpr double recentForSeconds = 5.0;

enum class Activity { held, fresh, recent, idle };

bool isHeld(const ChannelState* state);
// Active less than 0.45 s before `now` (a later timestamp counts as fresh).
bool isFresh(const ChannelState* state, WallTime now);
// Held wins over fresh; recent is within five seconds.
Activity activity(const ChannelState* state, WallTime now);
// The time from which isFresh() or activity() next tells otherwise with time alone (at the time
// itself or just after it); none once neither will.
std::optional<WallTime> activityChangesAt(const ChannelState* state, WallTime now);
// The state's intensity clamped to 0...1; 0 without a state.
double intensity(const ChannelState* state);

// The note shown: displayNoteName when it is not "--".
std::optional<std::string> noteNameText(const ChannelState* state);
// A held note, a note name or a last played or latest note.
bool hasNoteInfo(const ChannelState* state);
// "HELD", "RECENT" or "None".
std::string noteBadgeText(const ChannelState* state);
// The newest held note's velocity, else the last played velocity, else the state's velocity.
std::optional<std::int64_t> shownVelocity(const ChannelState* state);

// "PC 5", or "PC —" without a program change.
std::string programChangeText(const ChannelState* state);
// The number in a program-change text ("PC 12", "Program Change 12", "Program 007x" → 7).
std::optional<std::int64_t> programNumberFromEventText(std::string_view text);
// Up to two earlier programs from the channel's event texts, "12 · 7"; the current program left out.
std::optional<std::string> earlierProgramsText(const ChannelState* state,
                                               const std::function<std::string(const MIDIEvent&)>& eventText);

// Whether an event list shows an event under the filters: channel messages by their kind; start,
// continue and stop, system exclusive and other system messages only with the system filter;
// never the clock or a message without bytes.
bool isListed(const MIDIEvent& event, const MonitorEventDisplayFilters& filters);
// The channel's events that the filters keep, newest first.
std::vector<MIDIEvent> visibleEvents(const ChannelState* state, const MonitorEventDisplayFilters& filters);

// "Channel 3", or "Channel 3, Lead" with a custom name.
std::string channelAccessibilityText(std::int64_t channel, const std::optional<std::string>& label);

} // namespace torvane::monitor_channel
