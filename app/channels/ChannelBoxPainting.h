#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "app/channels/ChannelBoxModel.h"

namespace torvane {

struct ChannelBoxPaintOptions {
    bool paintsLabel = true;    // false where an editable label component draws the name
    bool paintsEye = true;      // false where a button draws it
    bool appliesOpacity = true; // false where the component's own alpha carries the panel's opacity
    bool cachesSurface = true;  // false to draw the surface rather than blit its image
    // The flat colour behind the box, where it is known: the box then paints opaque, as it would
    // look over that colour, its surface copied from an image of the two. Ignored where the
    // opacity is applied and less than one.
    std::optional<juce::Colour> backdrop;
};

// Paints a channel box's model with its top-left corner at the origin. Sections outside the
// graphics context's clip are skipped.
void paintChannelBox(juce::Graphics& g, const ChannelBoxModel& box, ChannelBoxPaintOptions options = {});

} // namespace torvane
