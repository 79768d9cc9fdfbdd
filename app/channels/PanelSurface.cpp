/*
 * Paints gradient-filled rounded panels, either directly or by way of kept images. Both painters
 * ask blitsOneToOne whether image pixels would land exactly on device pixels, and draw the shape
 * in place where they would not. The opaque path builds on the transparent one: opaqueImage lays
 * surfaceImage over the backdrop, drops the alpha and keeps the result in a cache of its own. The
 * caches are function-local statics without a lock, so calls must stay on one thread.
 */
#include "app/channels/PanelSurface.h"

#include "ui/ClippedBlit.h"

#include <cmath>
#include <list>
#include <utility>

namespace torvane {
namespace {

void draw(juce::Graphics& g, const PanelSurface& surface) {
    // The stroke is centred on its path, so the path is inset by half the outline: at width 1 it
    // runs 0.5 inside the bounds and the stroke ends exactly on them.
    const auto shape = surface.bounds.reduced(surface.outlineWidth / 2.0f);
    g.setGradientFill(
        juce::ColourGradient(surface.gradientStart, surface.gradientFrom, surface.gradientEnd, surface.gradientTo, false));
    g.fillRoundedRectangle(shape, surface.cornerRadius);
    g.setColour(surface.outline);
    g.drawRoundedRectangle(shape, surface.cornerRadius, surface.outlineWidth);
}

bool isWhole(float value) { return std::floor(value) == value; }

bool blitsOneToOne(juce::Graphics& g, juce::Rectangle<float> b) {
    return g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f && isWhole(b.getX()) && isWhole(b.getY()) &&
           isWhole(b.getWidth()) && isWhole(b.getHeight()) && !b.isEmpty();
}

// The images of the most recently painted surfaces, by look and size: sixteen strips of one size
// share each look, of which there are a few dozen (glow steps, accents, inactive and idle looks).
template <typename Key>
class RecentImages {
public:
    // The reference points into the list and holds until later calls evict the entry.
    template <typename Make>
    const juce::Image& imageFor(const Key& key, Make&& make) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                // Moving the node keeps the list ordered from newest to oldest use without copying
                // the image, so pop_back below drops the least recently used one.
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().second;
            }
        }
        entries_.emplace_front(key, make());
        if (entries_.size() > capacity) entries_.pop_back();
        return entries_.front().second;
    }

private:
    static constexpr std::size_t capacity = 48;
    std::list<std::pair<Key, juce::Image>> entries_;
};

// The surface alone, drawn once into a transparent image at its own origin.
const juce::Image& surfaceImage(const PanelSurface& surface) {
    // The bounds belong to the key, position included: the same look at two positions takes two
    // entries.
    static RecentImages<PanelSurface> images;
    return images.imageFor(surface, [&] {
        const auto area = surface.bounds.getSmallestIntegerContainer();
        // Cleared on creation, so that the corners outside the rounded shape stay transparent.
        juce::Image image(juce::Image::ARGB, std::max(1, area.getWidth()), std::max(1, area.getHeight()), true);
        juce::Graphics painter(image);
        // Brings the surface's top left corner to pixel 0, 0: bounds at 40, 12 are drawn with the
        // origin at -40, -12.
        painter.setOrigin(-area.getPosition());
        draw(painter, surface);
        return image;
    });
}

void blit(juce::Graphics& g, const juce::Image& image, juce::Point<float> at) {
    juce::Graphics::ScopedSaveState state(g);
    // Images are drawn with the context's current opacity, so a translucent colour set by the
    // caller would fade the panel.
    g.setOpacity(1.0f);
    // The casts lose nothing, as blitsOneToOne has let through whole coordinates only.
    g.drawImageAt(image, static_cast<int>(at.x), static_cast<int>(at.y));
}

// The surface's image blitted over the backdrop, as a window that fills the backdrop first holds
// it, kept without alpha: a blit of it is a copy, not a blend.
const juce::Image& opaqueImage(const PanelSurface& surface, juce::Colour backdrop) {
    static RecentImages<std::pair<PanelSurface, juce::Colour>> images;
    return images.imageFor({surface, backdrop}, [&] {
        const auto& transparent = surfaceImage(surface);
        // Needs no clearing, since fillAll writes each pixel before the surface is blended on.
        juce::Image over(juce::Image::ARGB, transparent.getWidth(), transparent.getHeight(), false);
        {
            juce::Graphics painter(over);
            painter.fillAll(backdrop);
            painter.drawImageAt(transparent, 0, 0);
        }
        return opaqueImageForCopying(opaqueCopy(over));
    });
}

} // namespace

// Reads the source as PixelARGB, so the image must have that format. The premultiplied colour is
// kept as stored: half transparent white comes out mid grey.
juce::Image opaqueCopy(const juce::Image& image) {
    juce::Image opaque(juce::Image::RGB, image.getWidth(), image.getHeight(), false);
    const juce::Image::BitmapData from(image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to(opaque, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            reinterpret_cast<juce::PixelRGB*>(to.getPixelPointer(x, y))
                ->set(*reinterpret_cast<const juce::PixelARGB*>(from.getPixelPointer(x, y)));
        }
    }
    return opaque;
}

void paintPanelSurface(juce::Graphics& g, const PanelSurface& surface, bool cached) {
    if (!cached || !blitsOneToOne(g, surface.bounds)) {
        draw(g, surface);
        return;
    }
    blit(g, surfaceImage(surface), surface.bounds.getPosition());
}

void paintOpaquePanelSurface(juce::Graphics& g, const PanelSurface& surface, juce::Colour backdrop) {
    if (!blitsOneToOne(g, surface.bounds)) {
        // Floods the whole clip, so with a wider clip the backdrop would also cover what lies
        // outside the surface.
        g.fillAll(backdrop);
        draw(g, surface);
        return;
    }
    const auto at = surface.bounds.getPosition();
    copyOpaqueImageWithinClip(g, opaqueImage(surface, backdrop), static_cast<int>(at.x), static_cast<int>(at.y));
}

} // namespace torvane
