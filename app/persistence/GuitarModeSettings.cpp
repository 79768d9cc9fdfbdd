/*
 * Works out the string label of one channel and converts the guitar-mode settings to and from
 * their stored form. Reading clamps the first string channel and drops unusable labels, so
 * stringLabel then counts from a channel in 1...11. Writing filters the labels again but leaves
 * the first channel as it stands.
 */
#include "app/persistence/GuitarModeSettings.h"

#include <algorithm>

#include "app/persistence/ChannelKey.h"

namespace torvane {

std::optional<std::string> GuitarModeSettings::stringLabel(std::int64_t channel) const {
    if (!isEnabled) return std::nullopt;
    // Must come before the subtraction: a lower channel would wrap round to a huge unsigned
    // distance.
    if (channel < highestStringChannel) return std::nullopt;
    // Unsigned, because the difference of two arbitrary 64-bit numbers may not fit in a signed one.
    const std::uint64_t distance =
        static_cast<std::uint64_t>(channel) - static_cast<std::uint64_t>(highestStringChannel);
    if (distance > 5) return std::nullopt;
    const auto offset = static_cast<std::int64_t>(distance);
    if (const auto custom = customStringLabels.find(channel);
        custom != customStringLabels.end() && !custom->second.empty()) {
        return custom->second;
    }
    // With the first string on channel 3, channel 5 has offset 2: "String 3", or "String 4" when
    // reversed.
    const std::int64_t string = reverseStringOrder ? 6 - offset : offset + 1;
    return "String " + std::to_string(string);
}

GuitarModeSettings GuitarModeSettings::fromPersisted(const PersistedGuitarModeSettings& stored) {
    GuitarModeSettings settings;
    settings.isEnabled = stored.isEnabled;
    settings.reverseStringOrder = stored.reverseStringOrder;
    // The upper bound 11 keeps the sixth string on channel 16.
    settings.highestStringChannel = std::clamp<std::int64_t>(stored.highestStringChannel, 1, 11);
    for (const auto& [key, label] : stored.customStringLabels) {
        const auto channel = channelFromKey(key);
        if (channel && !label.empty()) settings.customStringLabels.insert_or_assign(*channel, label);
    }
    return settings;
}

PersistedGuitarModeSettings GuitarModeSettings::persisted() const {
    PersistedGuitarModeSettings stored;
    stored.isEnabled = isEnabled;
    stored.reverseStringOrder = reverseStringOrder;
    stored.highestStringChannel = highestStringChannel;
    for (const auto& [channel, label] : customStringLabels) {
        if (isChannelNumber(channel) && !label.empty()) stored.customStringLabels.emplace(channelKey(channel), label);
    }
    return stored;
}

} // namespace torvane
