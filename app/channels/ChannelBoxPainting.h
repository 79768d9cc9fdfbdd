#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "app/channels/ChannelBoxModel.h"
#include "app/channels/StillLayerImages.h"

namespace torvane {

// The images of a box's still layers (its surface, the grounds and outlines of its sections, the
// meters' titles and tracks, the channel number), kept by the view that paints the box: the few
// looks it takes in turn are each drawn once.
using ChannelBoxStillLayers = StillLayerImages<ChannelBoxModel>;

struct ChannelBoxPaintOptions {
    bool paintsLabel = true;    // false where an editable label component draws the name
    bool paintsEye = true;      // false where a button draws it
    bool appliesOpacity = true; // false where the component's own alpha carries the panel's opacity
    bool cachesSurface = true;  // false to draw the surface rather than blit its image
    // The flat colour behind the box, where it is known: the box then paints opaque, as it would
    // look over that colour, its surface copied from an image of the two. Ignored where the
    // opacity is applied and less than one.
    std::optional<juce::Colour> backdrop;
    // Where the backdrop is given: the images of the still layer, copied rather than drawn where
    // the box lies on whole pixels, and the box's place in its window, where each image is drawn.
    ChannelBoxStillLayers* stillLayers = nullptr;
    WindowPlace windowPlace;
};

// Paints a channel box's model with its top-left corner at the origin. Sections outside the
// graphics context's clip are skipped.
void paintChannelBox(juce::Graphics& g, const ChannelBoxModel& box, ChannelBoxPaintOptions options = {});

} // namespace torvane
