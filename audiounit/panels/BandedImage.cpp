#include "audiounit/panels/BandedImage.h"

#include <algorithm>

namespace torvane {

void drawImageWithinClip(juce::Graphics& g, const juce::Image& image, float scale, juce::Point<float> origin) {
    constexpr int band = 24;  // physical pixels
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    const auto placement = juce::AffineTransform::scale(1.0f / scale).translated(origin);
    for (int y = 0; y < image.getHeight(); y += band) {
        const juce::Rectangle<int> rows(0, y, image.getWidth(), std::min(band, image.getHeight() - y));
        const auto area = rows.toFloat().transformedBy(placement);
        if (!g.clipRegionIntersects(area.getSmallestIntegerContainer())) continue;
        g.drawImageTransformed(image.getClippedImage(rows), juce::AffineTransform::translation(0.0f, static_cast<float>(y)).followedBy(placement));
    }
}

} // namespace torvane
