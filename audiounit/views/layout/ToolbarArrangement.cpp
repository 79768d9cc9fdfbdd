/*
 * Decides how the toolbar breaks into lines by comparing the available width with the summed
 * widths of its controls, and works out what the channel selector's face shows. The width
 * functions repeat the sizes and gaps of the layout as numbers, so a changed control size or
 * spacing must be changed here too. choose tries one row first and settles the pill and the
 * separate lines only when that fails.
 */
#include "audiounit/views/layout/ToolbarArrangement.h"

#include <algorithm>

#include "audiounit/views/layout/AUv3MonitorViewRules.h"

namespace torvane {
namespace {

constexpr double fullPillWidth = 168.0;
constexpr double compactPillWidth = 138.0;
bool isInspector(AUv3ProductVariant variant) { return variant == AUv3ProductVariant::inspector; }

} // namespace

double ToolbarArrangement::transportWidth(AUv3ProductVariant variant) {
    // Three icons with two gaps between them.
    return 3.0 * iconWidth(variant) + 2.0 * (isInspector(variant) ? 2.0 : 6.0);
}

double ToolbarArrangement::oneRowWidth(AUv3ProductVariant variant) {
    if (isInspector(variant)) {
        // Pill, transport, Spacer(12), selector and "All", settings; spacing 4.
        return fullPillWidth + transportWidth(variant) + 12.0 + (96.0 + 4.0 + 44.0) + iconWidth(variant) + 4.0 * 4.0;
    }
    // The controls in brackets come to 306; with icons i wide the row needs 522 + 4i.
    return fullPillWidth + transportWidth(variant) + 12.0 + (112.0 + 6.0 + 92.0 + 6.0 + 90.0) + iconWidth(variant) + 4.0 * 6.0;
}

double ToolbarArrangement::statusLineWidth(AUv3ProductVariant variant, bool compact) {
    // Pill, transport, Spacer(4), settings; spacing 4.
    return (compact ? compactPillWidth : fullPillWidth) + transportWidth(variant) + 4.0 + iconWidth(variant) + 3.0 * 4.0;
}

double ToolbarArrangement::matrixControlsWidth() { return 112.0 + 6.0 + 92.0 + 6.0 + 90.0 + 6.0; }

ToolbarArrangement ToolbarArrangement::choose(AUv3ProductVariant variant, double contentWidth) {
    ToolbarArrangement arrangement;
    const double room = contentWidth - 2.0 * headerPadding;
    const double threshold = isInspector(variant) ? 440.0 : 660.0;
    // Both tests must pass: the threshold applies to the full content width, the sum to the width
    // inside the header padding.
    arrangement.oneRow = contentWidth >= threshold && room >= oneRowWidth(variant);
    if (arrangement.oneRow) return arrangement;
    // The pill's size must be settled before the next line, which measures the status line with
    // it.
    arrangement.compactPill = isInspector(variant) ? contentWidth < 340.0 : true;
    arrangement.statusInOneLine = room >= statusLineWidth(variant, arrangement.compactPill);
    if (!arrangement.statusInOneLine) arrangement.compactPill = true;  // the fallback always shows it compact
    arrangement.matrixControlsInOneLine = isInspector(variant) || room >= matrixControlsWidth();
    return arrangement;
}

ChannelSelectorFace ChannelSelectorFace::make(AUv3ProductVariant variant, std::int64_t selectedChannel, const ChannelList& visibleChannels) {
    ChannelSelectorFace face;
    if (isInspector(variant)) {
        // Channels count from 1 and the grid from 0, so channel 10 lights index 9. A number
        // outside 1 to 16 lights nothing but still appears in the title.
        if (selectedChannel >= 1 && selectedChannel <= 16) face.lit[static_cast<std::size_t>(selectedChannel - 1)] = true;
        face.title = "Ch. " + std::to_string(selectedChannel);
        return face;
    }
    for (const auto channel : visibleChannels) {
        if (channel >= 1 && channel <= 16) face.lit[static_cast<std::size_t>(channel - 1)] = true;
    }
    // The lit cells ignore the list's order, but this text depends on it.
    face.title = monitor_view::channelRangeText(visibleChannels);
    return face;
}

} // namespace torvane
