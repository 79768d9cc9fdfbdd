#include "model/MIDIEvent.h"

namespace torvane {

std::optional<MIDIEvent> MIDIEvent::fromBytes(MIDIBytes bytes, WallTime timestamp) {
    if (bytes.empty()) return std::nullopt;

    MIDIEvent event;
    event.id = Uuid::random();
    event.timestamp = timestamp;

    const std::uint8_t status = bytes[0];
    const auto data = [&bytes](std::size_t i) -> std::int64_t { return i < bytes.size() ? bytes[i] : 0; };
    const std::int64_t channel = (status & 0x0F) + 1;

    switch (status & 0xF0) {
    case 0x80:
        event.type = MIDIEventType::noteOff;
        event.channel = channel;
        event.noteNumber = data(1);
        event.velocity = data(2);
        break;
    case 0x90:
        event.type = data(2) == 0 ? MIDIEventType::noteOff : MIDIEventType::noteOn;
        event.channel = channel;
        event.noteNumber = data(1);
        event.velocity = data(2);
        break;
    case 0xA0:
        event.type = MIDIEventType::polyAftertouch;
        event.channel = channel;
        event.noteNumber = data(1);
        event.pressure = data(2);
        break;
    case 0xB0:
        event.type = MIDIEventType::controlChange;
        event.channel = channel;
        event.controllerNumber = data(1);
        event.controllerValue = data(2);
        break;
    case 0xC0:
        event.type = MIDIEventType::programChange;
        event.channel = channel;
        event.programNumber = data(1);
        break;
    case 0xD0:
        event.type = MIDIEventType::channelPressure;
        event.channel = channel;
        event.pressure = data(1);
        break;
    case 0xE0:
        event.type = MIDIEventType::pitchBend;
        event.channel = channel;
        event.pitchBend = data(2) * 128 + data(1) - 8192;
        break;
    default:
        event.type = MIDIEventType::unknown;
        break;
    }
    event.rawBytes = std::move(bytes);
    return event;
}

} // namespace torvane
