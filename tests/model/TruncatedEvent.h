#pragma once

#include "model/MIDIEvent.h"

namespace torvane::testing {

// The event with its last data byte cut off (its type kept): the field that byte carried is absent.
inline MIDIEvent withoutLastByte(MIDIEvent event) {
    const auto bytes = event.rawBytes.span();
    event.rawBytes = MIDIBytes(bytes.first(bytes.size() - 1));
    return event;
}

} // namespace torvane::testing
