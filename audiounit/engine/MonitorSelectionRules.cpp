/*
 * Turns channel and controller choices into lists and tables that keep fixed limits: channels 1 to
 * 16, controllers 0 to 127, capped lengths and no repeats within a list. Input may arrive in any
 * state, because the editing functions first pass it through the matching normalising function and
 * then change the resulting copy. Apart from toggle, which replaces its own custom list, the
 * functions return a new value and leave their arguments untouched.
 */
#include "audiounit/engine/MonitorSelectionRules.h"

#include <algorithm>
#include <array>

#include "model/MIDIControllerDefinition.h"
#include "model/TextAppend.h"
#include "platform/text/UnicodeText.h"

namespace torvane {
namespace {

constexpr std::size_t leastWatchedControllers = 8;
constexpr std::size_t mostWatchedControllers = 10;

} // namespace

ChannelList orderedChannelList(std::span<const std::int64_t> channels, std::int64_t maximum) {
    const auto limit = static_cast<std::size_t>(std::clamp<std::int64_t>(maximum, 1, 16));
    // Indexed directly by channel number, so entry 0 stays unused; the range test below has to
    // come before the lookup.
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
    // Cutting comes before sorting, so the earliest picks survive rather than the lowest numbers:
    // 9, 3, 1 with a maximum of 2 gives 3, 9.
    ChannelList result = orderedChannelList(channels, maximum);
    std::sort(result.begin(), result.end());
    return result;
}

void MonitorChannelSelection::toggle(std::int64_t channel) {
    // Searching the cut list means a channel stored beyond the limit counts as unselected:
    // toggling the ninth of nine distinct channels with a limit of 8 drops it, as there is no room
    // to append it again.
    ChannelList channels = orderedChannelList(customChannels, maximumSelectionCount);
    if (const auto found = std::find(channels.begin(), channels.end(), channel); found != channels.end()) {
        channels.erase(found);
    } else if (static_cast<std::int64_t>(channels.size()) < maximumSelectionCount && isChannel(channel)) {
        channels.push_back(channel);
    }
    customChannels = std::move(channels);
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

std::optional<std::string> lookupChannelLabel(std::int64_t channel, const ChannelLabels& labels) {
    if (!isChannel(channel)) return std::nullopt;
    const auto found = labels.find(channel);
    if (found == labels.end()) return std::nullopt;
    const std::string trimmed = trimmingWhitespaceAndNewlines(found->second);
    if (trimmed.empty()) return std::nullopt;
    return stringPrefix(maximumChannelLabelLength, trimmed);
}

ChannelLabels settingChannelLabel(std::string_view text, std::int64_t channel, const ChannelLabels& labels) {
    ChannelLabels result = normalizedChannelLabels(labels);
    if (!isChannel(channel)) return result;
    const std::string trimmed = trimmingWhitespaceAndNewlines(text);
    if (trimmed.empty()) {
        result.erase(channel);
    } else {
        result[channel] = stringPrefix(maximumChannelLabelLength, trimmed);
    }
    return result;
}

std::string stringPrefix(std::size_t count, std::string_view text) { return prefixCharacters(text, count); }

std::vector<std::int64_t> normalizedWatchedCCNumbers(const std::optional<std::vector<std::int64_t>>& numbers) {
    const std::vector<std::int64_t>& list = numbers ? *numbers : defaultWatchedCCNumbers();
    constexpr std::size_t minimum = leastWatchedControllers;
    constexpr std::size_t maximum = mostWatchedControllers;
    // The target counts the entries as given, repeats included, so dropping repeats does not cost
    // slots: nine entries all equal to 7 give a target of 9, met by 7, the seven other defaults
    // and then 0.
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
        // Clamping keeps the index inside the table and can itself create repeats: 127 and 200
        // together leave a single 127.
        take(std::clamp<std::int64_t>(number, 0, 127));
    }
    for (const std::int64_t number : defaultWatchedCCNumbers()) {
        if (result.size() >= target) {
            break;
        }
        take(number);
    }
    // The eight defaults alone cannot reach a target of 9 or 10, so the lowest unused numbers fill
    // the rest.
    for (std::int64_t number = 0; number <= 127 && result.size() < target; ++number) {
        take(number);
    }
    return result;
}

std::vector<std::int64_t> assignWatchedController(std::int64_t controller, std::int64_t slot,
                                                  const std::vector<std::int64_t>& numbers) {
    std::vector<std::int64_t> list = normalizedWatchedCCNumbers(numbers);
    if (slot < 0 || slot >= static_cast<std::int64_t>(mostWatchedControllers)) return list;
    controller = std::clamp<std::int64_t>(controller, 0, 127);
    const auto index = static_cast<std::size_t>(slot);
    const auto held = std::find(list.begin(), list.end(), controller);
    if (index < list.size()) {
        // The old holder takes over this slot's controller before the slot is overwritten, which
        // keeps the list distinct. Putting 7 into slot 0 of 1, 2, 7, 11 and so on gives 7, 2, 1,
        // 11.
        if (held != list.end()) *held = list[index];
        list[index] = controller;
    } else if (index == list.size()) {
        // Erasing first turns the append into a move, so a listed controller goes to the end and
        // the length stays the same. Slot 10 was turned away above, so the list cannot grow past
        // ten.
        if (held != list.end()) list.erase(held);
        list.push_back(controller);
    }
    return normalizedWatchedCCNumbers(list);
}

std::vector<std::int64_t> addWatchedControllerSlot(const std::vector<std::int64_t>& numbers) {
    const std::vector<std::int64_t> list = normalizedWatchedCCNumbers(numbers);
    if (list.size() >= mostWatchedControllers) return list;
    // At most nine numbers are listed at this point, so the search ends at 9 or below, well inside
    // the controller range.
    std::int64_t free = 0;
    while (std::find(list.begin(), list.end(), free) != list.end()) ++free;
    return assignWatchedController(free, static_cast<std::int64_t>(list.size()), list);
}

std::vector<std::int64_t> removeLastWatchedControllerSlot(const std::vector<std::int64_t>& numbers) {
    std::vector<std::int64_t> list = normalizedWatchedCCNumbers(numbers);
    if (list.size() > leastWatchedControllers) list.pop_back();
    return list;
}

std::string shortControllerLabel(std::int64_t controller, MonitorWatchedCCLabelStyle style) {
    std::string code = "CC";
    text::appendTwoDigits(code, controller);
    if (style == MonitorWatchedCCLabelStyle::ccNumber) return code;

    std::string name;
    switch (controller) {
    case 1: name = "Mod"; break;
    case 2: name = "Breath"; break;
    case 7: name = "Vol"; break;
    case 11: name = "Expr"; break;
    case 16: name = "GP1"; break;
    case 17: name = "GP2"; break;
    case 64: name = "Sus"; break;
    case 74: name = "Bright"; break;
    default: name = MIDIControllerDefinition::name(controller); break;
    }
    if (style == MonitorWatchedCCLabelStyle::name) return name;
    return name + ' ' + code;
}

} // namespace torvane
