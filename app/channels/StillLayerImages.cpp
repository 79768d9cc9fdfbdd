#include "app/channels/StillLayerImages.h"

#include "app/channels/PanelSurface.h"
#include "ui/ClippedBlit.h"

#include <vector>

namespace torvane {
namespace {

// Panels alike drawn at different places of the window mostly come out with the very same pixels
// (sixteen boxes of one size in one look): one picture then serves them all, which keeps the
// pictures a frame copies few and in the processor's caches. Only pictures some panel still
// holds are looked at.
juce::Image sharedWhereAlike(juce::Image drawn) {
    static std::vector<juce::Image> held;
    std::erase_if(held, [](const juce::Image& image) { return image.getReferenceCount() <= 1; });
    for (const auto& image : held) {
        if (samePixels(image, drawn)) return image;
    }
    held.push_back(drawn);
    return drawn;
}

} // namespace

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
    return sharedWhereAlike(opaqueImageForCopying(opaqueCopy(canvas.getClippedImage(windowArea))));
}

} // namespace torvane
