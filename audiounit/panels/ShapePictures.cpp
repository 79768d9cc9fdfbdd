/*
 * Fills small shapes from a cache of pictures, each keyed by shape, area, corner size, colour and
 * place in the window. placeTarget() records where the target lies in the window, and the fills
 * that follow rely on it, so it has to run first whenever the target or the component changes.
 * Whatever the cache cannot serve is filled directly.
 */
#include "audiounit/panels/ShapePictures.h"

#include <bit>
#include <cstring>

#include "ui/ClippedBlit.h"

namespace torvane {

std::size_t ShapePictures::KeyHash::operator()(const Key& key) const noexcept {
    std::size_t h = static_cast<std::size_t>(key.shape);
    const auto mix = [&h](std::uint64_t value) { h = (h ^ value) * 0x100000001b3ull; };
    // Takes in the same fields that Key's equality compares; a field added to one belongs in the
    // other.
    for (const float value : {key.area.getX(), key.area.getY(), key.area.getWidth(), key.area.getHeight(), key.cornerSize}) {
        mix(std::bit_cast<std::uint32_t>(value));
    }
    mix(key.colour);
    mix(static_cast<std::uint32_t>(key.offset.x) * 65599u + static_cast<std::uint32_t>(key.offset.y));
    return h;
}

void ShapePictures::fillEllipse(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) {
    fill(g, {Shape::ellipse, area, 0.0f, colour.getARGB(), {}}, [](juce::Graphics& target, const Key& key) { target.fillEllipse(key.area); });
}

void ShapePictures::fillRoundedRectangle(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour colour) {
    fill(g, {Shape::roundedRectangle, area, cornerSize, colour.getARGB(), {}},
         [](juce::Graphics& target, const Key& key) { target.fillRoundedRectangle(key.area, key.cornerSize); });
}

void ShapePictures::placeTarget(juce::Graphics& g, juce::Point<int> inWindow) {
    const auto origin = wholePixelOrigin(g);
    // With a component at 200, 100 in the window and its origin at 20, 10 in the target, the
    // target lies at 180, 90. fill() adds the current origin back and gets 200, 100.
    targetInWindow_ = origin ? inWindow - *origin : juce::Point<int>();
}

void ShapePictures::fill(juce::Graphics& g, Key key, Filler filler) {
    const auto direct = [&] {
        g.setColour(juce::Colour(key.colour));
        filler(g, key);
    };
    const auto origin = wholePixelOrigin(g);
    if (!origin || key.area.isEmpty() || !key.area.isFinite()) return direct();
    key.offset = *origin + targetInWindow_;
    // Where the shape stands in the window, with a pixel around it for antialiased edges.
    const auto reach = (key.area + key.offset.toFloat()).getSmallestIntegerContainer().expanded(1);
    // The canvas below starts at the window's origin and has no pixels at negative coordinates.
    if (reach.getX() < 0 || reach.getY() < 0) return direct();
    if (!g.clipRegionIntersects(reach - key.offset)) return;
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
        // The whole cache is dropped at once, before the new picture goes in, so the map never
        // exceeds `capacity`.
        if (pictures_.size() >= capacity) pictures_.clear();
        // Drawn where it stands: a target as large as the reach's far corner, of which only the
        // reach is cleared and drawn (the rest is never touched).
        juce::Image canvas(juce::Image::ARGB, reach.getRight(), reach.getBottom(), false);
        canvas.clear(reach);
        {
            juce::Graphics picture(canvas);
            picture.reduceClipRegion(reach);
            picture.setOrigin(key.offset);
            picture.setColour(juce::Colour(key.colour));
            filler(picture, key);
        }
        // Only the reach is kept, not the large canvas. It needs no clearing, as the copy
        // overwrites each row in full.
        juce::Image image(juce::Image::ARGB, reach.getWidth(), reach.getHeight(), false);
        {
            const juce::Image::BitmapData from(canvas, reach.getX(), reach.getY(), reach.getWidth(), reach.getHeight(), juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData to(image, juce::Image::BitmapData::writeOnly);
            for (int row = 0; row < reach.getHeight(); ++row) {
                std::memcpy(to.getLinePointer(row), from.getLinePointer(row), static_cast<std::size_t>(reach.getWidth() * from.pixelStride));
            }
        }
        ++drawn_;
        found = pictures_.emplace(key, Picture{image, reach.getPosition()}).first;
    }
    juce::Graphics::ScopedSaveState state(g);
    // The colour's alpha is already in the picture, so it must not be applied a second time.
    g.setOpacity(1.0f);
    if (!putImageStraight(g, found->second.image, found->second.at - key.offset, StraightPut::blend)) direct();
}

} // namespace torvane
