#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "app/channels/ChannelStackRowModel.h"
#include "app/channels/StillLayerImages.h"

namespace torvane {

// The images of a stack row's still layers (its surface, the channel title, the velocity track and
// the cells' grounds, outlines and tracks), kept by the view that paints the row.
using ChannelStackRowStillLayers = StillLayerImages<ChannelStackRowModel>;

struct ChannelStackRowPaintOptions {
    bool paintsLabel = true;     // false where an editable label component draws the name
    bool appliesOpacity = true;  // false where the component's alpha carries the row's opacity
    // The flat colour behind the row, where it is known: with the opacity not applied below one, the
    // row then paints opaque, as it would look over that colour, its surface copied from an image of
    // the two.
    std::optional<juce::Colour> backdrop;
    // Where the backdrop is given: the images of the still layer, copied rather than drawn where
    // the row lies on whole pixels, and the row's place in its window, where each image is drawn.
    ChannelStackRowStillLayers* stillLayers = nullptr;
    WindowPlace windowPlace;
};

// Paints a stack row's model with its top-left corner at the origin.
void paintChannelStackRow(juce::Graphics& g, const ChannelStackRowModel& row, ChannelStackRowPaintOptions options = {});

// One monitor cell of the row's block.
void paintStackMonitorCell(juce::Graphics& g, const ChannelStackRowModel::Cell& cell);

} // namespace torvane
