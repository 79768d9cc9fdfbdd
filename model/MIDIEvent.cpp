/*
 * Types a message from its status and second data byte, read before the bytes move into the event.
 */
#include "model/MIDIEvent.h"

namespace torvane {

std::optional<MIDIEvent> MIDIEvent::fromBytes(MIDIBytes bytes, WallTime timestamp) {
    if (bytes.empty()) return std::nullopt;
    const MIDIEventType type = typeOfMessage(bytes[0], bytes.size() > 2 ? bytes[2] : 0);
    return MIDIEvent(Uuid::random(), type, std::move(bytes), timestamp);
}

} // namespace torvane
