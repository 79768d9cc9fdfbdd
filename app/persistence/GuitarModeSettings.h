#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/persistence/PersistedGuitarModeSettings.h"

namespace torvane {

// Guitar mode names six consecutive channels as strings.
struct GuitarModeSettings {
    bool isEnabled = false;
    // Number the strings from the other end.
    bool reverseStringOrder = false;
    // The lowest-numbered of the six string channels; 1...11 whenever built from stored data.
    std::int64_t highestStringChannel = 1;
    // Labels that replace the numbered string label of a channel.
    std::map<std::int64_t, std::string> customStringLabels;

    bool operator==(const GuitarModeSettings&) const = default;

    // The string label of a channel: its custom label, else "String N"; nothing when guitar
    // mode is off or the channel is not one of the six.
    std::optional<std::string> stringLabel(std::int64_t channel) const;

    // From the stored form: the first string channel clamped to 1...11, custom labels of
    // channels 1...16 with non-empty text.
    static GuitarModeSettings fromPersisted(const PersistedGuitarModeSettings& stored);
    // The stored form: custom labels of channels 1...16 with non-empty text, under "1"..."16".
    PersistedGuitarModeSettings persisted() const;
};

} // namespace torvane
