#include "audiounit/processor/TorvaneAUViewController.h"

#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "ui/AppTypography.h"
#include "ui/DisplayRefreshRate.h"
#include "ui/FrameClock.h"
#include "ui/XEventsReadMeanwhile.h"

namespace torvane {

TorvaneAUViewController::TorvaneAUViewController(TorvaneAUAudioUnit& unit) : juce::AudioProcessorEditor(unit), unit_(unit) {
    // Before the host's wrapper puts the editor in a window of its own.
    assumeCommonRefreshRateWhereUnreported();
    const auto& registration = AppTypography::registration();
    if (registration.available) {
        lookAndFeel_.setDefaultSansSerifTypeface(registration.registeredFaces.at(AppTypography::Face::regular).typeface);
    }
    setLookAndFeel(&lookAndFeel_);
    setWantsKeyboardFocus(false);
    view_ = std::make_unique<AUv3MonitorView>(AUv3MonitorView::Services{unit.monitorStore(), unit.messageScheduler(), rootViewMetrics});
    addAndMakeVisible(*view_);
    tooltips_.watch(*this);

    // The build's size, but no larger than the screen's usable area (an x16 editor wider than the
    // screen would open with its left edge and the host's buttons out of reach; its matrix scrolls).
    const auto preferred = traits(unit.productVariant()).preferredContentSize;
    int width = preferred.width;
    int height = preferred.height;
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()) {
        width = std::min(width, display->userArea.getWidth());
        height = std::min(height, display->userArea.getHeight());
    }
    setResizable(true, false);
    setResizeLimits(minimumWidth, minimumHeight, 16384, 16384);
    setSize(std::max(width, minimumWidth), std::max(height, minimumHeight));
}

TorvaneAUViewController::~TorvaneAUViewController() {
    if (hostFrames_ > 0) unit_.messageScheduler().framesStopped();
    view_.reset();
    setLookAndFeel(nullptr);
}

void TorvaneAUViewController::resized() {
    if (view_) view_->setBounds(getLocalBounds());
}

void TorvaneAUViewController::hostFrame() {
    ++hostFrames_;
    unit_.messageScheduler().takeFrame();
    view_->frame();
    // Every window of the plugin: besides the editor's, those JUCE opens for it (a text field's
    // menu) have no frame timer of their own either.
    paintWhatWaitsInEveryWindow();
    // The host's thread handles the plugin's X events only where its idle call finds the connection
    // readable. What a question to the server outside that handling read meanwhile (the wait for a
    // picture's arrival above, a timer's look at the pointer) stays in Xlib's queue until more
    // arrives: a right-click's release left there has the field's menu, opened by the press, take
    // the button as held over it and choose its first item at once.
    handleXEventsLeftInQueue();
}

void lv2EditorOpens() { takeWindowFramesFromTheHost(true); }

// The X events that came since the last idle call go first: the idle call's dispatch calls the
// timers that are due before it reads the connection, and a busy host's late idle call had the
// field's menu, looking at the buttons, take a right-click's release that waited there for a
// button still held.
void lv2EditorIdleBegins() { handleXEventsReadMeanwhile(); }

void lv2EditorIdle(juce::Component& window) {
    for (auto* child : window.getChildren()) {
        if (auto* editor = dynamic_cast<TorvaneAUViewController*>(child)) editor->hostFrame();
    }
}

} // namespace torvane
