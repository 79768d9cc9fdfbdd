#pragma once

#include <string>
#include <string_view>

#include "app/engine/MIDIEventLog.h"
#include "model/MIDIDisplayMode.h"
#include "model/PitchBendDisplayRange.h"

namespace torvane {

// The stream log as text and as CSV: one line per event, oldest first, lines joined by a line feed
// (none after the last, no carriage returns). Pure.
namespace GlobalLogExport {

// time TAB "Ch n" or "--" TAB the event in the display mode.
std::string textLog(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range);
// "timestamp,channel,type,human,raw_hex", then quoted fields but the channel.
std::string csvLog(const MIDIEventLog& events, PitchBendDisplayRange range);

// A CSV field in double quotes, each quote inside doubled.
std::string quoted(std::string_view field);
// The CSV's name of an event type ("Note On", "CC", "Realtime", ...).
std::string_view typeName(MIDIEventType type);

} // namespace GlobalLogExport
} // namespace torvane
