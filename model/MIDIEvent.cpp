#include "model/MIDIEvent.h"

#include <algorithm>

namespace torvane {

using Type = MIDIEventType;

MIDIEventType MIDIEvent::typeOfMessage(std::uint8_t status, std::uint8_t data2) {
    switch (status & 0xF0) {
    case 0x80: return Type::noteOff;
    case 0x90: return data2 == 0 ? Type::noteOff : Type::noteOn;
    case 0xA0: return Type::polyAftertouch;
    case 0xB0: return Type::controlChange;
    case 0xC0: return Type::programChange;
    case 0xD0: return Type::channelPressure;
    case 0xE0: return Type::pitchBend;
    default: return Type::unknown;
    }
}

std::optional<MIDIEvent> MIDIEvent::fromBytes(MIDIBytes bytes, WallTime timestamp) {
    if (bytes.empty()) return std::nullopt;
    const Type type = typeOfMessage(bytes[0], bytes.size() > 2 ? bytes[2] : 0);
    return MIDIEvent(Uuid::random(), type, std::move(bytes), timestamp);
}

bool MIDIEvent::carries(std::initializer_list<MIDIEventType> types) const {
    return !rawBytes.empty() && std::find(types.begin(), types.end(), type) != types.end();
}

MIDIEvent::Field MIDIEvent::channel() const {
    if (!carries({Type::noteOn, Type::noteOff, Type::polyAftertouch, Type::controlChange, Type::programChange,
                  Type::channelPressure, Type::pitchBend})) {
        return std::nullopt;
    }
    return (rawBytes[0] & 0x0F) + 1;
}

MIDIEvent::Field MIDIEvent::noteNumber() const {
    if (!carries({Type::noteOn, Type::noteOff, Type::polyAftertouch})) return std::nullopt;
    return data(1);
}

MIDIEvent::Field MIDIEvent::velocity() const {
    if (!carries({Type::noteOn, Type::noteOff})) return std::nullopt;
    return data(2);
}

MIDIEvent::Field MIDIEvent::controllerNumber() const {
    if (!carries({Type::controlChange})) return std::nullopt;
    return data(1);
}

MIDIEvent::Field MIDIEvent::controllerValue() const {
    if (!carries({Type::controlChange})) return std::nullopt;
    return data(2);
}

MIDIEvent::Field MIDIEvent::pitchBend() const {
    if (!carries({Type::pitchBend}) || rawBytes.size() < 3) return std::nullopt;
    return *data(2) * 128 + *data(1) - 8192;
}

MIDIEvent::Field MIDIEvent::pressure() const {
    if (carries({Type::polyAftertouch})) return data(2);
    if (carries({Type::channelPressure})) return data(1);
    return std::nullopt;
}

MIDIEvent::Field MIDIEvent::programNumber() const {
    if (!carries({Type::programChange})) return std::nullopt;
    return data(1);
}

} // namespace torvane
