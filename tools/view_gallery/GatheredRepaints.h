#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <utility>

#include "audiounit/views/AUv3MonitorView.h"
#include "tools/measure_app/FloodSequence.h"
#include "tools/view_gallery/GatheredWindowRepaints.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {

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
