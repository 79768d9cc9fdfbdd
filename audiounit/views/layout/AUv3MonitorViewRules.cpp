/*
 * Computes the editor's sizes, channel lists and texts from plain arguments, with no state that
 * changes between calls.
 */
#include "audiounit/views/layout/AUv3MonitorViewRules.h"

#include <algorithm>
#include <numeric>

#include "audiounit/engine/MonitorSelectionRules.h"

namespace torvane::monitor_view {

// The lower bound can exceed the area itself: 200 wide gives an inspector 180, then 240. At 800 it
// gets 780, then 680.
double contentWidth(AUv3ProductVariant variant, double width) {
    const double padding = variant == AUv3ProductVariant::matrix16 ? 12.0 : 20.0;
    const double column = std::max(width - padding, 240.0);
    return variant == AUv3ProductVariant::inspector ? std::min(column, 680.0) : column;
}

double matrixPanelHeight(std::size_t watchedControllers, double height, double restOfColumn) {
    // Four watched controllers need 7 * 24 + 236 = 404. With none the meters need 308, so the 320
    // below matters; one controller already needs 332.
    const double meters = static_cast<double>(watchedControllers + 3) * 24.0 + 236.0;
    return std::max(meters, std::max(height - restOfColumn, 320.0));
}

namespace {

// Both ends are included; a last more than one below first would wrap to a huge size.
ChannelList run(std::int64_t first, std::int64_t last) {
    ChannelList channels(static_cast<std::size_t>(last - first + 1));
    std::iota(channels.begin(), channels.end(), first);
    return channels;
}

} // namespace

std::string channelRangeText(const ChannelList& visibleChannels) {
    static const std::pair<ChannelList, const char*> named[] = {{run(1, 8), "Channels 1\u20138"},
                                                                {run(2, 9), "Channels 2\u20139"},
                                                                {run(9, 16), "Channels 9\u201316"},
                                                                {run(1, 16), "Channels 1\u201316"}};
    for (const auto& [list, text] : named) {
        // The whole list must match, order included: 8 down to 1 is "Custom".
        if (visibleChannels == list) return text;
    }
    return "Custom";
}

std::string matrixTitle(const ChannelList& visibleChannels) {
    auto text = channelRangeText(visibleChannels);
    // Depends on the exact fallback word of channelRangeText, so the two must change together.
    return text == "Custom" ? "Custom Channels" : text;
}

ChannelList multiChannelChannelNumbers(const AUv3MonitorSettings& settings, AUv3ProductVariant variant) {
    auto channels = normalizedChannelList(settings.visibleChannels, variant == AUv3ProductVariant::matrix16 ? 16 : 8);
    // Reversing after the limit keeps the same channels and changes only their sequence.
    if (settings.channelOrder == AUv3ChannelOrder::reverse) std::reverse(channels.begin(), channels.end());
    return channels;
}

std::string droppedEventsText(std::uint64_t count) { return "Dropped " + std::to_string(count) + " host MIDI events"; }

} // namespace torvane::monitor_view
