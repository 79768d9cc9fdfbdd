#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <list>
#include <optional>
#include <utility>

namespace torvane {

// A panel's place in its window (the top-level component's coordinates): where its origin stands,
// and the part of the window it shows (the panel's bounds less what its parents cut off).
struct WindowPlace {
    juce::Point<int> origin;
    juce::Rectangle<int> shown;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Draws what `draw` paints over the flat `backdrop`, with the graphics origin at the place's origin
// and clipped to the part shown, and returns the pixels of that part as an opaque image of its
// size. The drawing happens at its own place in a window-sized canvas: shapes and glyphs land on
// the same fractions of a pixel, rounded the same and cut at the same edges, as when the window
// paints them there, so a copy of the image holds the very pixels the window would paint. The image
// is kept as copyOpaqueImageWithinClip copies it fastest into a window's picture
// (opaqueImageForCopying). Where a picture drawn before and still held somewhere holds the same
// pixels, that one is returned: the pictures are shared, and never drawn into. None where the part
// shown does not lie within the window's positive quadrant.
std::optional<juce::Image> drawnAtWindowPlace(WindowPlace place, juce::Colour backdrop,
                                              const std::function<void(juce::Graphics&)>& draw);

// The still layers of a panel (what stays while its values change), each drawn once for its look,
// backdrop and place in the window and copied at each paint, within a budget of memory. A look that
// finds the budget spent by looks used within the last second is not kept (the panel draws it in
// place): a panel cycling through more looks than fit keeps the ones it has rather than drawing
// each anew. Message thread only.
template <typename Look>
class StillLayerImages {
public:
    explicit StillLayerImages(std::size_t budgetBytes) : budget_(budgetBytes) {}

    // The image of the look (of the part shown), drawn by `draw` where none is kept; none where it
    // cannot be drawn in place or kept.
    const juce::Image* imageFor(const Look& look, juce::Colour backdrop, WindowPlace place,
                                const std::function<void(juce::Graphics&)>& draw) {
        const auto now = juce::Time::getMillisecondCounter();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->place == place && it->backdrop == backdrop && it->look == look) {
                it->usedAt = now;
                entries_.splice(entries_.begin(), entries_, it);
                return &entries_.front().image;
            }
        }
        const auto bytes = bytesOf(place.shown);
        if (bytes > budget_) return nullptr;
        // The least recently used looks make room, if none of them was used within the last second.
        std::size_t freed = 0;
        auto from = entries_.end();
        while (used_ - freed + bytes > budget_ && from != entries_.begin()) {
            --from;
            if (now - from->usedAt < 1000) return nullptr;
            freed += bytesOf(from->place.shown);
        }
        auto image = drawnAtWindowPlace(place, backdrop, draw);
        if (!image) return nullptr;
        entries_.erase(from, entries_.end());
        used_ -= freed;
        entries_.push_front({look, backdrop, place, std::move(*image), now});
        used_ += bytes;
        return &entries_.front().image;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Look look;
        juce::Colour backdrop;
        WindowPlace place;
        juce::Image image;
        juce::uint32 usedAt = 0;
    };
    static std::size_t bytesOf(juce::Rectangle<int> area) {
        return static_cast<std::size_t>(area.getWidth()) * static_cast<std::size_t>(area.getHeight()) * 4;
    }

    std::size_t budget_;
    std::size_t used_ = 0;
    std::list<Entry> entries_;
};

} // namespace torvane
