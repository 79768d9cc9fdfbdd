#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/persistence/ChannelGridLayout.h"
#include "app/persistence/ChannelOrder.h"
#include "app/persistence/GuitarModeSettings.h"
#include "app/persistence/PersistedGuitarModeSettings.h"

namespace torvane {

// The channel-area part of a setup.
struct ChannelSetupSettings {
    std::vector<std::int64_t> visibleChannels;
    std::string layoutModeRawValue = "2x8";
    std::string channelOrderRawValue = "ascending";
    bool showChannelNumbers = true;
    std::vector<std::int64_t> watchedCCNumbers;
    PersistedGuitarModeSettings guitarMode;
    // Channel number as text to name; absent leaves the current names alone when applied.
    std::optional<std::map<std::string, std::string>> channelLabels;

    bool operator==(const ChannelSetupSettings&) const = default;

    // Built from the running values: channels normalised, layout and order as their raw values,
    // watched controllers cleaned (at most ten; may be empty), names of channels 1...16 with
    // non-empty text (always present).
    static ChannelSetupSettings normalizing(std::span<const std::int64_t> visibleChannels, ChannelGridLayout layout,
                                            ChannelOrder order, bool showChannelNumbers,
                                            std::span<const std::int64_t> watchedCCNumbers,
                                            const GuitarModeSettings& guitarMode,
                                            const std::map<std::int64_t, std::string>& channelNames);

    // Channels 1...16 only, each once, ascending; all sixteen when none is left.
    static std::vector<std::int64_t> normalizedVisibleChannels(std::span<const std::int64_t> channels);

    // Names of channels 1...16 with non-empty text, unchanged; empty when there are none.
    std::map<std::int64_t, std::string> labelsByChannel() const;
};

} // namespace torvane
