#pragma once

// Properties every parse must have, whatever the input and its chunking. Shared by the random-input
// test and the fuzz target.

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/MIDIParser.h"

namespace torvane::testing {

using Bytes = std::vector<std::uint8_t>;

inline bool isChannelType(MIDIEventType type) {
    return type != MIDIEventType::realtime && type != MIDIEventType::sysex && type != MIDIEventType::unknown;
}

// Empty when `bytes` is a well-formed event of its type, else what is wrong.
inline std::string checkShape(const MIDIEvent& event) {
    const MIDIBytes& bytes = event.rawBytes;
    if (bytes.empty()) return "event without bytes";
    const std::uint8_t first = bytes[0];
    switch (event.type) {
    case MIDIEventType::realtime:
        return bytes.size() == 1 && first >= 0xF8 ? "" : "malformed real-time event";
    case MIDIEventType::sysex:
        if (bytes.size() < 2 || first != 0xF0 || bytes[bytes.size() - 1] != 0xF7) return "malformed sysex event";
        for (std::size_t i = 1; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xF7) return "sysex event with F7 inside";
        return "";
    case MIDIEventType::unknown:
        return first >= 0x80 && first != 0xF0 && first < 0xF8 ? "" : "unknown event starting with a wrong byte";
    default: {
        if (first < 0x80 || first >= 0xF0) return "channel event without a channel status";
        const std::size_t length = (first & 0xE0) == 0xC0 ? 2 : 3;
        if (bytes.size() != length) return "channel event of wrong length";
        for (std::size_t i = 1; i < length; ++i)
            if (bytes[i] >= 0x80) return "channel event with a data byte of 80 or above";
        auto decoded = MIDIEvent::fromBytes(bytes, event.timestamp);
        decoded->id = event.id;
        return *decoded == event ? "" : "channel event decoded differently";
    }
    }
}

// Whether `part` occurs in `whole` in order (not necessarily contiguous).
inline bool isSubsequence(const Bytes& part, const Bytes& whole) {
    std::size_t at = 0;
    for (std::uint8_t byte : part) {
        while (at < whole.size() && whole[at] != byte) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

// Parses `chunks` with a new parser and checks: the open system-exclusive buffer never exceeds its
// limit; every event is well formed, fresh and stamped with its chunk's time; and every event's
// bytes come from the input in order. Real-time events may be emitted ahead of a message around
// them, so they are checked as one sequence and all other events as another; a running-status
// message's status byte was not in the input at that place and is left out.
// Returns an empty string when all holds, else the first fault.
inline std::string checkParse(std::span<const Bytes> chunks) {
    MIDIParser parser;
    Bytes input, realtimeBytes, messageBytes;
    std::set<Uuid> ids;
    std::optional<std::uint8_t> lastChannelStatus;
    std::vector<MIDIEvent> events;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        const WallTime now{static_cast<double>(c)};
        events.clear();
        parser.parse(chunks[c], now, events);
        input.insert(input.end(), chunks[c].begin(), chunks[c].end());
        if (parser.openSysExSize() > MIDIParser::maxSysExSize) return "open sysex buffer above its limit";
        for (const MIDIEvent& event : events) {
            if (auto fault = checkShape(event); !fault.empty()) return fault;
            if (event.timestamp != now) return "event stamped with another time";
            if (event.id.isNil() || !ids.insert(event.id).second) return "event id not fresh";
            if (event.sourceID || event.sourceDisplayName) return "parser filled the source";
            const auto& bytes = event.rawBytes;
            if (event.type == MIDIEventType::realtime) {
                realtimeBytes.push_back(bytes[0]);
                continue;
            }
            std::size_t from = 0;
            if (isChannelType(event.type)) {
                if (bytes[0] == lastChannelStatus) from = 1;
                lastChannelStatus = bytes[0];
            }
            messageBytes.insert(messageBytes.end(), bytes.begin() + from, bytes.end());
        }
    }
    if (!isSubsequence(realtimeBytes, input)) return "real-time bytes not taken in input order";
    if (!isSubsequence(messageBytes, input)) return "message bytes not taken in input order";
    return "";
}

} // namespace torvane::testing
