#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace torvane {

// The two size sets of the multi-channel panel; the plugins use matrixAU.
enum class MultiChannelMonitorPresentation { standalone, matrixAU };

// Fixed column metrics of the horizontal layout (the 16-channel build passes 100, 120, 8, 132, true).
struct MultiChannelMonitorHorizontalMetrics {
    double minimumChannelWidth = 0.0;
    double preferredChannelWidth = 0.0;  // carried and compared only
    double columnGap = 0.0;
    double labelRailWidth = 0.0;
    bool keepsLabelRailFixed = false;

    friend bool operator==(const MultiChannelMonitorHorizontalMetrics&, const MultiChannelMonitorHorizontalMetrics&) = default;
};

// The sizes of a presentation.
struct MultiChannelPresentationSizes {
    double railLabelFontSize;
    double headerHeight;       // the rail's header and each column's header
    double fixedMeterHeight;   // header, program box, note box and their spacings
    double minimumChannelWidth;

    static MultiChannelPresentationSizes of(MultiChannelMonitorPresentation presentation);
    // The rail's width without metrics, for the available width W.
    static double railWidth(MultiChannelMonitorPresentation presentation, double availableWidth);
};

// The pieces of a column card and their heights.
namespace multi_channel {
inline constexpr double cardPadding = 5.0;
inline constexpr double pieceSpacing = 4.0;
inline constexpr double programBoxHeight = 32.0;
inline constexpr double noteBoxHeight = 58.0;
inline constexpr double meterRowHeight = 20.0;
inline constexpr double minimumEventAreaHeight = 96.0;

// The height of the event list of each column for the layout area's height H: what the header, the
// program and note boxes, the meter rows, their spacings and the card's padding leave, at least 96.
double eventAreaHeight(double height, std::size_t watchedControllers, MultiChannelMonitorPresentation presentation);

// A column card's content width: the channel width less the card's padding, at least 40.
double columnInnerWidth(double channelWidth);

// The heights of the rail's rows, label by label: 32 for "PCs", 58 for "Notes", the event area for
// the last ("Events") and 20 for the meters between, so each stands level with its row.
std::vector<double> railRowHeights(std::size_t labelCount, double eventAreaHeight);
} // namespace multi_channel

// The horizontal layout's columns for the available width W and n channels.
struct HorizontalColumnsLayout {
    bool keepsRailFixed = false;
    double gap = 0.0;
    double railWidth = 0.0;
    double channelWidth = 0.0;
    // Fixed rail: the columns' width beside the rail. Scrolling rail: the rail and the columns.
    double contentWidth = 0.0;
    // The width the content is shown in: beside the rail, or all of W.
    double viewportWidth = 0.0;
    bool scrolls = false;  // the content is wider than its viewport by more than half a point

    static HorizontalColumnsLayout make(double width, std::size_t channels, MultiChannelMonitorPresentation presentation,
                                        const std::optional<MultiChannelMonitorHorizontalMetrics>& metrics);
    // The left edge of a column in the content.
    double columnX(std::size_t index) const;
    // The scroll offset nearest to a given one at which a column starts (fixed rail only).
    double nearestColumnOffset(double offset) const;
    std::size_t channels = 0;
};

// The vertical layout's rows for the available width and height and n channels.
struct VerticalRowsLayout {
    double contentWidth = 0.0;
    double rowHeight = 0.0;
    double contentHeight = 0.0;
    bool scrolls = false;
    double cellHeight = 0.0;
    double identityWidth = 0.0;
    double unit = 0.0;
    double controllerAreaWidth = 0.0;
    // The controller grid.
    int gridColumns = 0;
    double gridCellWidth = 0.0;
    double halfHeight = 0.0;

    static constexpr double rowSpacing = 3.0;
    static constexpr double rowPaddingX = 5.0;
    static constexpr double rowPaddingY = 3.0;
    static constexpr double pieceSpacing = 6.0;
    static constexpr double tileSpacing = 3.0;

    static VerticalRowsLayout make(double width, double height, std::size_t channels);
    // The top of a row card in the content.
    double rowY(std::size_t index) const { return 2.0 + static_cast<double>(index) * (rowHeight + rowSpacing); }
};

// Consecutive slices of `columns` entries, the last one shorter; none for no columns or entries.
template <typename T>
std::vector<std::vector<T>> meterRows(std::span<const T> items, int columns) {
    std::vector<std::vector<T>> rows;
    if (columns <= 0) return rows;
    for (std::size_t i = 0; i < items.size(); i += static_cast<std::size_t>(columns)) {
        const auto end = std::min(items.size(), i + static_cast<std::size_t>(columns));
        rows.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(i), items.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return rows;
}

} // namespace torvane
