#pragma once

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/views/AUv3MonitorView.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/WallClock.h"

namespace torvane::testing {

// The editor's view in this process for a fresh store of a build, at a hosted editor's size: what
// the editor paints, and where its controls are.
struct LocalEditorView {
    LocalEditorView(AUv3ProductVariant variant, juce::Rectangle<int> bounds) : store(variant, scheduler, clock) {
        view.setBounds(bounds);
    }
    juce::Point<int> centreOf(juce::Component& part) { return view.getLocalArea(&part, part.getLocalBounds()).getCentre(); }

    ManualScheduler scheduler;
    ManualWallClock clock;
    AUv3MonitorStore store;
    AUv3MonitorView view{{store, scheduler, {}}};
};

} // namespace torvane::testing
