#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// Stored maps keep channels under text keys. Keys are written as the plain decimal number
// ("1"..."16"); reading accepts an optional "+" or "-" and decimal digits, nothing else, within
// 64 bits ("+5" and "05" are channel 5), and keeps only channels 1 to 16.
std::string channelKey(std::int64_t channel);
std::optional<std::int64_t> channelFromKey(std::string_view key);

constexpr bool isChannelNumber(std::int64_t channel) { return channel >= 1 && channel <= 16; }

} // namespace torvane
