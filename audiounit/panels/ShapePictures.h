#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <unordered_map>

namespace torvane {

// Small filled shapes that come back at the same place in the same colour (an event line's mark in
// its row, a channel's dot) drawn once and then blended where they stand, as JUCE fills them. JUCE
// places an edge at a fraction of a pixel that depends on how far from the origin a shape is drawn:
// a picture is drawn where the shape stands in the target, and serves that place only. Where the
// target is not JUCE's software renderer with a whole-pixel offset and a clip of rectangles, the
// shape is filled as usual.
class ShapePictures {
public:
    void fillEllipse(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);
    void fillRoundedRectangle(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour colour);

    // How many pictures were drawn so far (tests check that shapes are reused).
    int picturesDrawn() const { return drawn_; }

    static constexpr std::size_t capacity = 4096;

private:
    enum class Shape : std::uint8_t { ellipse, roundedRectangle };
    struct Key {
        Shape shape = Shape::ellipse;
        juce::Rectangle<float> area;
        float cornerSize = 0.0f;
        juce::uint32 colour = 0;
        juce::Point<int> offset;  // of the target's origin, in its pixels
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    struct Picture {
        juce::Image image;
        juce::Point<int> at;  // in the target's pixels
    };
    using Filler = void (*)(juce::Graphics&, const Key&);
    void fill(juce::Graphics& g, Key key, Filler filler);

    std::unordered_map<Key, Picture, KeyHash> pictures_;
    int drawn_ = 0;
};

} // namespace torvane
