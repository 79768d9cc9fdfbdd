#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/RawValueLookup.h"

namespace torvane {

// How the channel area is laid out.
enum class ChannelGridLayout : std::uint8_t {
    twoByEight,    // "2x8": the channels as channel boxes
    channelStack,  // "Channel Stack": one stacked row per channel
};

inline constexpr std::array<ChannelGridLayout, 2> allChannelGridLayouts = {ChannelGridLayout::twoByEight,
                                                                           ChannelGridLayout::channelStack};

constexpr std::string_view rawValue(ChannelGridLayout layout) {
    return layout == ChannelGridLayout::channelStack ? "Channel Stack" : "2x8";
}

constexpr std::optional<ChannelGridLayout> channelGridLayoutFromRawValue(std::string_view raw) {
    return caseWithRawValue(allChannelGridLayouts, raw);
}

// Reads a stored layout name: the two raw values and the names older versions wrote
// ("Horizontal", "1×16 Wide", "Vertical"...), compared exactly.
std::optional<ChannelGridLayout> channelGridLayoutFromLegacyName(std::string_view name);

} // namespace torvane
