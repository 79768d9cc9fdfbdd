#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "app/toolbar/MonitoringStatusView.h"

namespace torvane {

// The status pill painted through images: its look at a pulse phase, over what lies beneath it, is
// drawn once into an opaque image and blitted from then on. The pill shows the same few phases cycle
// after cycle (sampledStatusPulsePhase), so a breathing pill keeps a handful of images. A change of
// the pill (status, title, width, boost), of its size, of the display's scale or of what lies beneath
// it draws them anew. The backdrop is painted into every frame first, so a frame's pixels are those
// of the pill painted over it shape by shape, as the window would paint them; unscaled, they are kept
// opaque in the window picture's format and copied straight into it. The backdrop itself is
// painted again only when the pill's size or the display's scale changes or its owner says that what
// lies beneath may have changed (backdropMayHaveChanged): a frame that finds nothing changed is a blit.
class MonitoringStatusFrames {
public:
    // Paints, in the component's coordinates, whatever lies under the component that shows the pill.
    using Backdrop = std::function<void(juce::Graphics&)>;

    // Paints the pill over `bounds`, the local bounds of the component that shows it.
    void paint(juce::Graphics& g, const MonitoringStatusView& pill, juce::Rectangle<int> bounds, const Backdrop& backdrop);
    // The kept picture of `pill` over `bounds` (the local bounds of the component that shows it), as
    // `paint` would copy it there unscaled; none where a paint would draw or look at something first
    // (another pill, size or scale, a phase not yet drawn, word that what lies beneath may have changed).
    const juce::Image* keptFrame(const MonitoringStatusView& pill, juce::Rectangle<int> bounds) const;
    // What lies under the pill may have changed (it moved, or the view beneath repainted there): the
    // next frame paints the backdrop again and keeps its images where the pixels turn out the same.
    void backdropMayHaveChanged() { backdropStale_ = true; }
    std::size_t keptFrames() const { return frames_.size(); }
    // How many times the backdrop has been painted.
    std::size_t backdropsPainted() const { return backdropsPainted_; }

private:
    // More than any pace's phases; a pill fed other phases starts over rather than grows.
    static constexpr std::size_t mostFrames = 64;

    juce::Image backdropImage(juce::Rectangle<int> bounds, float scale, const Backdrop& backdrop);

    MonitoringStatusView shape_; // the pill at phase 0
    float scale_ = 0.0f;
    juce::Image backdrop_;
    bool backdropStale_ = true;
    std::size_t backdropsPainted_ = 0;
    std::vector<std::pair<double, juce::Image>> frames_;
};

} // namespace torvane
