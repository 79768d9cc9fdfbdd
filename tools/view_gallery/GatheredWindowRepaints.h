#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <utility>

namespace torvane {

// A window's repaints without a window: set on a component that stands for the window, it gathers
// the areas its children invalidate, and repaints them into an image as a window's peer does (each
// area cleared unless asked otherwise, then the content painted with the clip on the areas). For
// benchmarks and tests of what a frame repaints.
class GatheredRepaints final : public juce::CachedComponentImage {
public:
    explicit GatheredRepaints(juce::Component& content) : content_(content) {}

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override {
        areas_.add(content_.getLocalBounds());
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override {
        areas_.add(area);
        return false;
    }
    void releaseResources() override {}

    // Repaints what was invalidated since the last call into `window` (the content's size); returns
    // the repainted areas. Each area is filled with `underneath` first (a window's peer clears it);
    // with none, the content paints over what the window showed there (as the peer of an opaque
    // window that asks for it does).
    juce::RectangleList<int> repaintInto(juce::Image& window, std::optional<juce::Colour> underneath = juce::Colours::transparentBlack) {
        auto areas = std::exchange(areas_, {});
        if (underneath) {
            for (const auto& area : areas) window.clear(area, *underneath);
        }
        juce::LowLevelGraphicsSoftwareRenderer context(window, {}, areas);
        juce::Graphics g(context);
        content_.paintEntireComponent(g, true);
        return areas;
    }

private:
    juce::Component& content_;
    juce::RectangleList<int> areas_;
};

} // namespace torvane
