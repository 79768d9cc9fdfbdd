#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace torvane {

// The stored form of GuitarModeSettings: the first string channel is kept as written (not
// clamped) and the custom labels are keyed by channel number as text.
struct PersistedGuitarModeSettings {
    bool isEnabled = false;
    bool reverseStringOrder = false;
    std::int64_t highestStringChannel = 1;
    std::map<std::string, std::string> customStringLabels;

    bool operator==(const PersistedGuitarModeSettings&) const = default;
};

} // namespace torvane
