#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <utility>

#include "audiounit/views/AUv3MonitorView.h"
#include "tools/measure_app/FloodSequence.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {

// A window's repaints without a window: set on a component that stands for the window, it gathers
// the areas its children invalidate, and repaints them into an image as a window's peer does (each
// area cleared, then the content painted with the clip on the areas). For benchmarks and tests of
// what a frame repaints.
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
    // the repainted areas.
    juce::RectangleList<int> repaintInto(juce::Image& window) {
        auto areas = std::exchange(areas_, {});
        for (const auto& area : areas) window.clear(area);
        juce::LowLevelGraphicsSoftwareRenderer context(window, {}, areas);
        juce::Graphics g(context);
        content_.paintEntireComponent(g, true);
        return areas;
    }

private:
    juce::Component& content_;
    juce::RectangleList<int> areas_;
};

// An editor's whole view of a rig's store in a stand-in window of `width` x `height` whose repaints
// are gathered.
struct GatheredEditorWindow {
    GatheredEditorWindow(InspectorStoreRig& rig, int width, int height) : view({rig.store(), rig.scheduler(), {}}) {
        window.setBounds(0, 0, width, height);
        window.setVisible(true);
        view.setBounds(window.getLocalBounds());
        window.addAndMakeVisible(view);
        repaints = new GatheredRepaints(view);
        window.setCachedComponentImage(repaints);
    }

    juce::Component window;
    AUv3MonitorView view;
    GatheredRepaints* repaints = nullptr;  // owned by the window
};

// Queues the next `count` messages of the measurement's flood (three-byte channel messages over all
// sixteen channels), from message `next` on.
inline void queueFlood(InspectorStoreRig& rig, std::uint32_t& next, int count) {
    for (int i = 0; i < count; ++i) {
        const auto message = measure::FloodSequence::message(next++ % measure::FloodSequence::period);
        rig.queue({message[0], message[1], message[2]});
    }
}

} // namespace torvane
