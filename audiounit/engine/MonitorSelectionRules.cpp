#include "audiounit/engine/MonitorSelectionRules.h"

#include <algorithm>
#include <array>

#include "platform/text/UnicodeText.h"

namespace torvane {

ChannelList orderedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum) {
    const auto limit = static_cast<std::size_t>(std::clamp<std::int64_t>(maximum, 1, 16));
    std::array<bool, 17> taken{};
    ChannelList result;
    for (const std::int64_t channel : channels) {
        if (result.size() >= limit) {
            break;
        }
        if (channel < 1 || channel > 16 || taken[static_cast<std::size_t>(channel)]) {
            continue;
        }
        taken[static_cast<std::size_t>(channel)] = true;
        result.push_back(channel);
    }
    return result;
}

ChannelList normalizedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum) {
    ChannelList result = orderedChannelList(channels, maximum);
    std::sort(result.begin(), result.end());
    return result;
}

ChannelLabels normalizedChannelLabels(const ChannelLabels& labels) {
    ChannelLabels result;
    for (const auto& [channel, label] : labels) {
        if (channel < 1 || channel > 16) {
            continue;
        }
        const std::string trimmed = trimmingWhitespaceAndNewlines(label);
        if (!trimmed.empty()) {
            result.emplace(channel, prefixCharacters(trimmed, maximumChannelLabelLength));
        }
    }
    return result;
}

std::vector<std::int64_t> normalizedWatchedCCNumbers(const std::optional<std::vector<std::int64_t>>& numbers) {
    const std::vector<std::int64_t>& list = numbers ? *numbers : defaultWatchedCCNumbers();
    constexpr std::size_t minimum = 8;
    constexpr std::size_t maximum = 10;
    const std::size_t target = list.size() < minimum ? minimum : std::min(list.size(), maximum);

    std::array<bool, 128> taken{};
    std::vector<std::int64_t> result;
    const auto take = [&](std::int64_t number) {
        if (!taken[static_cast<std::size_t>(number)]) {
            taken[static_cast<std::size_t>(number)] = true;
            result.push_back(number);
        }
    };
    for (const std::int64_t number : list) {
        if (result.size() >= maximum) {
            break;
        }
        take(std::clamp<std::int64_t>(number, 0, 127));
    }
    for (const std::int64_t number : defaultWatchedCCNumbers()) {
        if (result.size() >= target) {
            break;
        }
        take(number);
    }
    for (std::int64_t number = 0; number <= 127 && result.size() < target; ++number) {
        take(number);
    }
    return result;
}

} // namespace torvane
