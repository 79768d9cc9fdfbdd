#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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
    for (const ChannelOrder order : allChannelOrders) {
        if (rawValue(order) == raw) return order;
    }
    return std::nullopt;
}

} // namespace torvane
