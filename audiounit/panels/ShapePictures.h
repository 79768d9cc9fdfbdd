#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <unordered_map>

namespace torvane {

// Small filled shapes that come back at the same place in the same colour (an event line's mark in
// its row, a channel's dot) drawn once and then blended where they stand, as JUCE fills them. JUCE
// places an edge at a fraction of a pixel that depends on how far from the origin a shape is drawn:
// a picture is drawn where the shape stands in the window, as a paint of the whole window places
// it, and serves that place only. Where the target is not JUCE's software renderer with a
// whole-pixel offset and a clip of rectangles, the shape is filled as usual.
class ShapePictures {
public:
    // Where the target's origin lies in the window (a window's peer paints its repaint areas into a
    // picture of their bounds): `g` paints a component whose origin is `inWindow` in the window.
    void placeTarget(juce::Graphics& g, juce::Point<int> inWindow);
    void fillEllipse(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    void fillRoundedRectangle(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour colour);

    // How many pictures were drawn so far (tests check that shapes are reused).
    int picturesDrawn() const { return drawn_; }

    static constexpr std::size_t capacity = 8192;

private:
    enum class Shape : std::uint8_t { ellipse, roundedRectangle };
    struct Key {
        Shape shape = Shape::ellipse;
        juce::Rectangle<float> area;
        float cornerSize = 0.0f;
        juce::uint32 colour = 0;
        juce::Point<int> offset;  // of the graphics' origin, in the window's pixels
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Picture {
        juce::Image image;
        juce::Point<int> at;  // in the window's pixels
    };
    using Filler = void (*)(juce::Graphics&, const Key&);
    void fill(juce::Graphics& g, Key key, Filler filler);

    std::unordered_map<Key, Picture, KeyHash> pictures_;
    juce::Point<int> targetInWindow_;
    int drawn_ = 0;
};

} // namespace torvane
