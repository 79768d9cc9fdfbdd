/*
 * Decides which events count as successive values of one stream, by type, channel and, where
 * needed, a number. The text form covers the same four types that can get a key and is empty for
 * the rest.
 */
#include "model/CoalescingKey.h"

namespace torvane {

std::string CoalescingKey::text() const {
    const std::string c = std::to_string(channel);
    switch (type) {
    case MIDIEventType::controlChange: return "cc_" + c + "_" + std::to_string(number);
    case MIDIEventType::pitchBend: return "pitchBend_" + c;
    case MIDIEventType::polyAftertouch: return "polyPressure_" + c + "_" + std::to_string(number);
    case MIDIEventType::channelPressure: return "channelPressure_" + c;
    default: return {};
    }
}

std::optional<CoalescingKey> coalescingKey(const MIDIEvent& event) {
    if (!event.channel()) return std::nullopt;
    const std::int64_t channel = *event.channel();
    switch (event.type) {
    case MIDIEventType::controlChange:
        // Substituting 0 for a missing number would merge the event with those of controller 0, a
        // valid controller.
        if (!event.controllerNumber()) return std::nullopt;
        return CoalescingKey{event.type, channel, *event.controllerNumber()};
    case MIDIEventType::pitchBend:
    case MIDIEventType::channelPressure:
        // One stream per channel, so two bends on channel 1 share a key whatever their values.
        return CoalescingKey{event.type, channel, 0};
    case MIDIEventType::polyAftertouch:
        if (!event.noteNumber()) return std::nullopt;
        return CoalescingKey{event.type, channel, *event.noteNumber()};
    default:
        return std::nullopt;
    }
}

} // namespace torvane
