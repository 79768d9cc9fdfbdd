#pragma once

#include <string>

namespace torvane {

// The names by which a MIDI source is found again after its identifier changed. A source
// matches only when all six are equal.
struct PersistedMIDIInputIdentity {
    std::string displayName;
    std::string endpointName;
    std::string manufacturer;
    std::string model;
    std::string entityName;
    std::string deviceName;

    bool operator==(const PersistedMIDIInputIdentity&) const = default;
};

} // namespace torvane
