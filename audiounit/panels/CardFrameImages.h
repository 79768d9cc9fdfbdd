#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "audiounit/panels/MonitorPanelLooks.h"

namespace torvane {

// A card's glow and its border, each drawn once per look, size and scale and then copied: a card
// whose glow follows every message's intensity copies pictures instead of stroking rings down its
// whole height at each frame. Only a short card is drawn: its top and bottom down to where the
// corners end, and between them one row of the straight sides, whose drawn columns are copied into
// a short strip per side that is repeated down the real card's sides (every row of a straight side
// is alike). The pictures of the last `capacity` looks are kept: a flood's controller values give
// up to 128 intensities, each a glow and a border (about 24 kB for both on a tall card), beside the
// held and resting looks; fewer pictures than that would be drawn again and again.
class CardFrameImages {
public:
    // `card` is given in the coordinates `g` paints in; the painting component's origin lies `margin`
    // above and left of it, on a physical pixel, and nothing of the frame reaches past it.
    void paintGlow(juce::Graphics& g, juce::Rectangle<float> card, float cornerRadius, const MonitorCardStyle& style, float margin);
    void paintBorder(juce::Graphics& g, juce::Rectangle<float> card, float cornerRadius, const MonitorCardStyle& style, float margin);

    // How many pictures were drawn so far (tests check that looks are reused).
    int picturesDrawn() const { return drawn_; }

    static constexpr std::size_t capacity = 320;

private:
    enum class Layer : std::uint8_t { glow, border };
    struct Key {
        Layer layer = Layer::glow;
        float width = 0.0f, height = 0.0f;
        juce::Colour colour;
        float thickness = 0.0f;  // the glow's radius or the border's width
        float cornerRadius = 0.0f;
        float margin = 0.0f;
        float scale = 1.0f;
        friend bool operator==(const Key&, const Key&) = default;
    };
    // The pictures of one look, in physical pixels from the component's origin.
    struct Strip {
        juce::Image image;  // the side's drawn columns of the straight row, repeated downwards
        int x = 0;
    };
    // A part of a picture that has drawn pixels, where it stands in it.
    struct Part {
        juce::Image image;
        juce::Point<int> at;
    };
    struct Pictures {
        std::vector<Part> top, bottom;  // the bottom's parts from the top of the bottom zone
        std::vector<Strip> sides;
        int zone = 0;        // rows of the top and of the bottom
        int fullHeight = 0;  // rows of the real card's frame
        std::uint64_t lastUse = 0;
    };

    using Painter = std::function<void(juce::Graphics&, juce::Rectangle<float>)>;
    void paint(juce::Graphics& g, juce::Rectangle<float> card, const Key& key, const Painter& painter);
    const Pictures& pictures(const Key& key, const Painter& painter);

    std::vector<std::pair<Key, Pictures>> entries_;
    std::uint64_t uses_ = 0;
    int drawn_ = 0;
};

} // namespace torvane
