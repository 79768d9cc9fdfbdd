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

// The image of a box's still layer as a paint found it, kept by the caller beside the still layer:
// the next paint takes it as it is where the backdrop and the box's place stay. Forgotten (image
// none) whenever the still layer changes.
struct FoundStillImage {
    const juce::Image* image = nullptr;
    juce::Colour backdrop;
    WindowPlace place;
};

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
    // The box's still layer (stillLayerOf), where the caller keeps it: made at the paint otherwise.
    const ChannelBoxModel* stillLayer = nullptr;
    // Where the caller keeps the still layer: its image as the last paint found it among stillLayers.
    FoundStillImage* foundStillImage = nullptr;
};

// The box with only what its still layer paints: its surface, the grounds and outlines of its
// sections, the meters' titles and tracks and the channel number. Two boxes alike here share the
// layer's image.
ChannelBoxModel stillLayerOf(const ChannelBoxModel& box);
// Whether the two boxes have the same still layer.
bool sameStillLayer(const ChannelBoxModel& a, const ChannelBoxModel& b);
// Whether the still layer of a box is still that of the box after its meter rows at the areas
// given (as ChannelBox::showMeterValues returns them) took new values.
bool stillLayerHolds(const ChannelBoxModel& still, const ChannelBoxModel& box,
                     const std::vector<juce::Rectangle<int>>& changedRows);

// Paints a channel box's model with its top-left corner at the origin. Sections outside the
// graphics context's clip are skipped.
void paintChannelBox(juce::Graphics& g, const ChannelBoxModel& box, ChannelBoxPaintOptions options = {});

} // namespace torvane
