#include "app/channels/PanelSurface.h"

#include <cmath>
#include <list>
#include <utility>

namespace torvane {
namespace {

void draw(juce::Graphics& g, const PanelSurface& surface) {
    const auto shape = surface.bounds.reduced(surface.outlineWidth / 2.0f);
    g.setGradientFill(
        juce::ColourGradient(surface.gradientStart, surface.gradientFrom, surface.gradientEnd, surface.gradientTo, false));
    g.fillRoundedRectangle(shape, surface.cornerRadius);
    g.setColour(surface.outline);
    g.drawRoundedRectangle(shape, surface.cornerRadius, surface.outlineWidth);
}

bool isWhole(float value) { return std::floor(value) == value; }

// The most recently painted surfaces: sixteen strips of one size share each look, of which there
// are a few dozen (glow steps, accents, inactive and idle looks).
class SurfaceImages {
public:
    const juce::Image& imageFor(const PanelSurface& surface) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == surface) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().second;
            }
        }
        const auto area = surface.bounds.getSmallestIntegerContainer();
        juce::Image image(juce::Image::ARGB, std::max(1, area.getWidth()), std::max(1, area.getHeight()), true);
        {
            juce::Graphics painter(image);
            painter.setOrigin(-area.getPosition());
            draw(painter, surface);
        }
        entries_.emplace_front(surface, std::move(image));
        if (entries_.size() > capacity) entries_.pop_back();
        return entries_.front().second;
    }

private:
    static constexpr std::size_t capacity = 48;
    std::list<std::pair<PanelSurface, juce::Image>> entries_;
};

} // namespace

void paintPanelSurface(juce::Graphics& g, const PanelSurface& surface, bool cached) {
    const auto& b = surface.bounds;
    const bool blits = cached && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f && isWhole(b.getX()) &&
                       isWhole(b.getY()) && isWhole(b.getWidth()) && isWhole(b.getHeight()) && !b.isEmpty();
    if (!blits) {
        draw(g, surface);
        return;
    }
    static SurfaceImages images;
    const auto& image = images.imageFor(surface);
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    g.drawImageAt(image, static_cast<int>(b.getX()), static_cast<int>(b.getY()));
}

} // namespace torvane
