#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace torvane {

using ChannelList = std::vector<std::int64_t>;
using ChannelLabels = std::map<std::int64_t, std::string>;

// The most characters (as the user sees them) a channel name keeps.
inline constexpr std::size_t maximumChannelLabelLength = 24;

// Channels 1...16 in the given order, each once, at most `maximum` (taken as 1...16) of them.
ChannelList orderedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum);
// The same, sorted ascending.
ChannelList normalizedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum);

// Names of channels 1...16 only, trimmed of white space and line breaks, at most 24 characters,
// empty ones removed.
ChannelLabels normalizedChannelLabels(const ChannelLabels& labels);

// The watched controllers: 8 to 10 distinct numbers 0...127 in the user's order, filled up with the
// defaults and then the lowest free numbers; the defaults when there is no list.
std::vector<std::int64_t> normalizedWatchedCCNumbers(const std::optional<std::vector<std::int64_t>>& numbers);

inline const std::vector<std::int64_t>& defaultWatchedCCNumbers() {
    static const std::vector<std::int64_t> numbers = {1, 2, 7, 11, 16, 17, 64, 74};
    return numbers;
}

} // namespace torvane
