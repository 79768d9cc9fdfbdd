#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/RawValueLookup.h"

namespace torvane {

// The order in which visible channels are shown.
enum class ChannelOrder : std::uint8_t {
    ascending,
    descending,
};

inline constexpr std::array<ChannelOrder, 2> allChannelOrders = {ChannelOrder::ascending, ChannelOrder::descending};

constexpr std::string_view rawValue(ChannelOrder order) {
    return order == ChannelOrder::descending ? "descending" : "ascending";
}

// Exact match only: "Ascending" or " ascending" give nothing.
constexpr std::optional<ChannelOrder> channelOrderFromRawValue(std::string_view raw) {
    return caseWithRawValue(allChannelOrders, raw);
}

} // namespace torvane
