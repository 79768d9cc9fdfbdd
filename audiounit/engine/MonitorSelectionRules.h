#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvane {

using ChannelList = std::vector<std::int64_t>;
using ChannelLabels = std::map<std::int64_t, std::string>;

// The most characters (as the user sees them) a channel name keeps.
inline constexpr std::size_t maximumChannelLabelLength = 24;

// How a watched controller is labelled: "Vol", "CC07" or "Vol CC07".
enum class MonitorWatchedCCLabelStyle : std::uint8_t { name, ccNumber, nameAndCCNumber };

// Channels 1...16 in the given order, each once, at most `maximum` (taken as 1...16) of them.
ChannelList orderedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum);
// The same, sorted ascending.
ChannelList normalizedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum);

// The visible channels as the channel page edits them. The selection order is the order in which
// channels were added.
enum class MonitorChannelSelectionMode : std::uint8_t { oneToEight, nineToSixteen, custom };

struct MonitorChannelSelection {
    MonitorChannelSelectionMode mode = MonitorChannelSelectionMode::custom;
    ChannelList customChannels;
    std::int64_t maximumSelectionCount = 8;  // 16 in the sixteen-channel build
    ChannelList defaultChannels;

    // Removes a selected channel, or appends a channel 1...16 while there is room; the custom
    // list is first cut to its valid, distinct first maximumSelectionCount channels.
    void toggle(std::int64_t channel);

    friend bool operator==(const MonitorChannelSelection&, const MonitorChannelSelection&) = default;
};

// A MIDI channel's number: 1 to 16.
constexpr bool isChannel(std::int64_t channel) { return channel >= 1 && channel <= 16; }

// Names of channels 1...16 only, trimmed of white space and line breaks, at most 24 characters,
// empty ones removed.
ChannelLabels normalizedChannelLabels(const ChannelLabels& labels);

// The channel's name: trimmed and cut to 24 characters; none for an empty name or another channel.
std::optional<std::string> lookupChannelLabel(std::int64_t channel, const ChannelLabels& labels);
// The normalised table with the channel's name set to the trimmed, cut text, or removed when the
// text trims to nothing; a channel outside 1...16 only normalises the table.
ChannelLabels settingChannelLabel(std::string_view text, std::int64_t channel, const ChannelLabels& labels);
// The first `count` characters as the user sees them.
std::string stringPrefix(std::size_t count, std::string_view text);

// The watched controllers: 8 to 10 distinct numbers 0...127 in the user's order, filled up with the
// defaults and then the lowest free numbers; the defaults when there is no list.
std::vector<std::int64_t> normalizedWatchedCCNumbers(const std::optional<std::vector<std::int64_t>>& numbers);

// Puts the controller (clamped to 0...127) into the slot: an existing slot swaps with the slot that
// held the controller, the slot one past the end appends it (moving it there when listed). Any
// other slot, negative ones included, leaves the normalised list as it is.
std::vector<std::int64_t> assignWatchedController(std::int64_t controller, std::int64_t slot,
                                                  const std::vector<std::int64_t>& numbers);
// Appends the lowest controller not watched yet, up to ten slots.
std::vector<std::int64_t> addWatchedControllerSlot(const std::vector<std::int64_t>& numbers);
// Drops the last slot, down to eight.
std::vector<std::int64_t> removeLastWatchedControllerSlot(const std::vector<std::int64_t>& numbers);

// "Vol", "CC07" or "Vol CC07" by style; controllers without a short name use the table's name.
std::string shortControllerLabel(std::int64_t controller, MonitorWatchedCCLabelStyle style);

inline const std::vector<std::int64_t>& defaultWatchedCCNumbers() {
    static const std::vector<std::int64_t> numbers = {1, 2, 7, 11, 16, 17, 64, 74};
    return numbers;
}

} // namespace torvane
