#include "ui/SmallFills.h"

#include <bit>
#include <cstdint>

#include "ui/ClippedBlit.h"
#include "ui/LevelMask.h"
#include "ui/RecentlyUsed.h"

namespace torvane {
namespace {

// A rounded rectangle at a place in a picture: its rectangle and corner in the graphics' coordinates
// and their offset in the picture, all a table of it depends on.
struct PlacedShape {
    juce::Rectangle<float> area;
    float cornerSize = 0.0f;
    juce::Point<int> offset;
    bool operator==(const PlacedShape&) const = default;
};

struct PlacedShapeHash {
    std::size_t operator()(const PlacedShape& shape) const {
        std::size_t seed = 0;
        for (const float value : {shape.area.getX(), shape.area.getY(), shape.area.getWidth(), shape.area.getHeight(),
                                  shape.cornerSize}) {
            seed = hashMixed(seed, std::bit_cast<std::uint32_t>(value));
        }
        seed = hashMixed(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(shape.offset.x)));
        return hashMixed(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(shape.offset.y)));
    }
};

// The levels of each shape as JUCE's table of it under a clip of the pixels around it holds them,
// in the picture's pixels.
const LevelMask& levelsOf(const PlacedShape& shape, juce::Rectangle<int> around) {
    static RecentlyUsed<PlacedShape, LevelMask, PlacedShapeHash> masks(16384);
    if (const auto* found = masks.find(shape)) return *found;
    juce::Path path;
    path.addRoundedRectangle(shape.area, shape.cornerSize);
    const auto offset = shape.offset.toFloat();
    const juce::EdgeTable table(around, path, juce::AffineTransform::translation(offset.x, offset.y));
    return masks.add(shape, LevelMask::of(table));
}

template <class Pixel>
void blendInto(const SoftwareTarget& target, const LevelMask& mask) {
    const juce::Image::BitmapData pixels(target.image, juce::Image::BitmapData::readWrite);
    blendLevelMask<Pixel>(pixels, mask, mask.bounds.getPosition(), target.fill->colour.getPixelARGB());
}

} // namespace

void fillSmallRoundedRectangle(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize) {
    const auto target = SoftwareTarget::of(g);
    const auto format = target ? target->image.getFormat() : juce::Image::UnknownFormat;
    if (target && target->clip != nullptr && target->fill->isColour() &&
        (format == juce::Image::ARGB || format == juce::Image::RGB)) {
        // As fillWithinBounds cuts the clip down to the pixels around the shape, and JUCE makes the
        // shape's table over the clip's bounds.
        const auto around = area.getSmallestIntegerContainer().expanded(1) + target->offset;
        if (clipHolds(*target->clip, around)) {
            const auto& mask = levelsOf({area, cornerSize, target->offset}, around);
            if (mask.exact && mask.bounds == around) {
                if (format == juce::Image::ARGB) {
                    blendInto<juce::PixelARGB>(*target, mask);
                } else {
                    blendInto<juce::PixelRGB>(*target, mask);
                }
                return;
            }
        }
    }
    fillWithinBounds(g, area, [&] { g.fillRoundedRectangle(area, cornerSize); });
}

} // namespace torvane
