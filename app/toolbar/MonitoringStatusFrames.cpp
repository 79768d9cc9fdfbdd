/*
 * Paints a status pill over a kept picture of what lies beneath it, and keeps each finished
 * picture by pulse phase so that a repeated phase is only copied. paint refreshes the backdrop
 * first, then drops frames that no longer fit, then finds or draws the one needed. keptFrame looks
 * up the same store without drawing.
 */
#include "app/toolbar/MonitoringStatusFrames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/ClippedBlit.h"

namespace torvane {
namespace {

// Rounded up so that a partly covered pixel is included: 101 points at scale 1.5 give 152 pixels.
// The origin is zero, as it is for an image's bounds, so comparing the two compares sizes.
juce::Rectangle<int> imageBounds(juce::Rectangle<int> bounds, float scale) {
    return {static_cast<int>(std::ceil(static_cast<float>(bounds.getWidth()) * scale)),
            static_cast<int>(std::ceil(static_cast<float>(bounds.getHeight()) * scale))};
}

} // namespace

juce::Image MonitoringStatusFrames::backdropImage(juce::Rectangle<int> bounds, float scale, const Backdrop& backdrop) {
    const auto size = imageBounds(bounds, scale);
    const int width = size.getWidth();
    const int height = size.getHeight();
    if (width <= 0 || height <= 0) return {};
    ++backdropsPainted_;
    juce::Image image(juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    // Puts the top left of bounds at the image's first pixel, so the backdrop can draw in its
    // usual coordinates.
    g.setOrigin(-bounds.getPosition());
    backdrop(g);
    return image;
}

void MonitoringStatusFrames::paint(juce::Graphics& g, const MonitoringStatusView& pill, juce::Rectangle<int> bounds,
                                   const Backdrop& backdrop) {
    if (!backdrop) {
        pill.paint(g, bounds.toFloat());
        return;
    }
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The kept backdrop stands while nothing beneath can have changed: same size, same scale.
    if (backdropStale_ || scale != scale_ || !backdrop_.isValid() || backdrop_.getBounds() != imageBounds(bounds, scale)) {
        auto under = backdropImage(bounds, scale, backdrop);
        // Nothing is drawn for an empty area, and the stale mark stays, so the next paint tries
        // again.
        if (!under.isValid()) return;
        backdropStale_ = false;
        // A backdrop painted again with the same pixels leaves the finished frames usable.
        if (!samePixels(under, backdrop_)) {
            frames_.clear();
            backdrop_ = std::move(under);
        }
    }
    auto shape = pill;
    // With the phase zeroed, the comparison covers everything else about the pill; a difference
    // there makes all kept phases useless.
    shape.pulsePhase = 0;
    // scale_ is updated only here, after the backdrop check above has compared with the old value.
    // The limit bounds how many images are held.
    if (!(shape == shape_) || scale != scale_ || frames_.size() >= mostFrames) {
        frames_.clear();
        shape_ = std::move(shape);
        scale_ = scale;
    }
    auto frame = std::find_if(frames_.begin(), frames_.end(),
                              [&](const auto& kept) { return kept.first == pill.pulsePhase; });
    if (frame == frames_.end()) {
        // A JUCE image shares its pixels when assigned, so without a real copy the pill would be
        // drawn into the kept backdrop.
        auto image = backdrop_.createCopy();
        {
            juce::Graphics drawn(image);
            drawn.addTransform(juce::AffineTransform::scale(scale));
            drawn.setOrigin(-bounds.getPosition());
            pill.paint(drawn, bounds.toFloat());
        }
        // Kept, where it is blitted unscaled, as a window's picture takes it: copied straight in.
        if (scale == 1.0f) image = opaqueImageForCopying(image);
        frame = frames_.emplace(frames_.end(), pill.pulsePhase, std::move(image));
    }
    if (scale == 1.0f) {
        copyOpaqueImageWithinClip(g, frame->second, bounds.getX(), bounds.getY());
    } else {
        // Shrinks the picture back to points, so each of its pixels meets one physical pixel: at
        // scale 2, 200 pixels span 100 points. The offset is added after scaling and stays in
        // points.
        g.drawImageTransformed(frame->second, juce::AffineTransform::scale(1.0f / scale)
                                                  .translated(static_cast<float>(bounds.getX()),
                                                              static_cast<float>(bounds.getY())));
    }
}

const juce::Image* MonitoringStatusFrames::keptFrame(const MonitoringStatusView& pill, juce::Rectangle<int> bounds) const {
    // Null unless a current frame for scale 1 is there. The pointer leads into frames_, which a
    // later paint may clear, so use it before then.
    if (backdropStale_ || scale_ != 1.0f || !backdrop_.isValid() || backdrop_.getBounds() != imageBounds(bounds, 1.0f)) {
        return nullptr;
    }
    auto shape = pill;
    shape.pulsePhase = 0;
    if (!(shape == shape_)) return nullptr;
    const auto frame = std::find_if(frames_.begin(), frames_.end(),
                                    [&](const auto& kept) { return kept.first == pill.pulsePhase; });
    return frame == frames_.end() ? nullptr : &frame->second;
}

} // namespace torvane
