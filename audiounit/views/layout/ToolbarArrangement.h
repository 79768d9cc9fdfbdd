#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "audiounit/engine/AUv3MonitorSettings.h"
#include "audiounit/engine/AUv3ProductVariant.h"

namespace torvane {

// Which of the header's forms the editor uses for its column width. The controls sit inside the
// header card's 6-point padding, so they have the column width less 12; the one-row form is used
// only where all of it fits (from 484 in the inspector, 670 in the matrix builds).
struct ToolbarArrangement {
    bool oneRow = false;
    bool compactPill = false;
    // Two rows: the pill, the transport group and the settings button on one line, else the
    // transport group drops to its own line.
    bool statusInOneLine = true;
    // Two rows, matrix builds: the channel, layout and order buttons on one line, else the layout
    // and order buttons drop below the channel button.
    bool matrixControlsInOneLine = true;

    static constexpr double headerPadding = 6.0;

    static ToolbarArrangement choose(AUv3ProductVariant variant, double contentWidth);
    // The ideal widths of the forms.
    static double oneRowWidth(AUv3ProductVariant variant);
    static double statusLineWidth(AUv3ProductVariant variant, bool compactPill);
    static double matrixControlsWidth();
    static double iconWidth(AUv3ProductVariant variant) { return variant == AUv3ProductVariant::inspector ? 32.0 : 34.0; }
    static double transportWidth(AUv3ProductVariant variant);
};

// The channel selector's face: the lit cells of its 4 × 4 grid (channel 4r + c + 1 at row r,
// column c) and its title.
struct ChannelSelectorFace {
    std::array<bool, 16> lit{};
    std::string title;

    static ChannelSelectorFace make(AUv3ProductVariant variant, std::int64_t selectedChannel, const ChannelList& visibleChannels);
    static constexpr double cellSide = (12.0 - 3.0 * 1.1) / 4.0;  // 2.175
};

} // namespace torvane
