#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "app/channels/ChannelStackRowModel.h"

namespace torvane {

// Paints a stack row's model with its top-left corner at the origin; the name is left out where an
// editable label component draws it, the row's opacity where the component's alpha carries it.
// With a `backdrop` (the flat colour behind the row) and the opacity not applied below one, the row
// paints opaque, as it would look over that colour, its surface copied from an image of the two.
void paintChannelStackRow(juce::Graphics& g, const ChannelStackRowModel& row, bool paintsLabel = true,
                          bool appliesOpacity = true, std::optional<juce::Colour> backdrop = std::nullopt);

// One monitor cell of the row's block.
void paintStackMonitorCell(juce::Graphics& g, const ChannelStackRowModel::Cell& cell);

} // namespace torvane
