#include "app/channels/StillLayerImages.h"

#include "app/channels/PanelSurface.h"
#include "ui/ClippedBlit.h"

namespace torvane {

std::optional<juce::Image> drawnAtWindowPlace(WindowPlace place, juce::Colour backdrop,
                                              const std::function<void(juce::Graphics&)>& draw) {
    const auto windowArea = place.shown;
    if (windowArea.isEmpty() || windowArea.getX() < 0 || windowArea.getY() < 0) return std::nullopt;
    // One canvas for every panel, grown to the farthest corner asked for: its memory is touched
    // only where panels are drawn.
    static juce::Image canvas;
    if (!canvas.isValid() || canvas.getWidth() < windowArea.getRight() || canvas.getHeight() < windowArea.getBottom()) {
        const int width = std::max(windowArea.getRight(), canvas.isValid() ? canvas.getWidth() : 0);
        const int height = std::max(windowArea.getBottom(), canvas.isValid() ? canvas.getHeight() : 0);
        canvas = juce::Image(juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    }
    {
        juce::Graphics painter(canvas);
        painter.reduceClipRegion(windowArea);
        painter.fillAll(backdrop);
        painter.setOrigin(place.origin);
        draw(painter);
    }
    return opaqueImageForCopying(opaqueCopy(canvas.getClippedImage(windowArea)));
}

} // namespace torvane
