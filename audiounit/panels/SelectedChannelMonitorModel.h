#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>
#include <vector>

#include "audiounit/engine/MonitorSnapshots.h"
#include "audiounit/panels/MonitorRows.h"
#include "audiounit/panels/MultiChannelMonitorModel.h"
#include "audiounit/panels/layout/MonitorRollingEventLayout.h"
#include "ui/PaintedText.h"

namespace torvane {

// The inspector's panel for one channel, laid out in the given bounds: the program line, the status
// block with its bars and watched controllers, and the rolling event list.
struct SelectedChannelMonitorModel {
    juce::Rectangle<float> panel;
    float cornerRadius = 8.0f;
    juce::Colour outline;
    float outlineWidth = 1.0f;
    juce::Colour tint;
    juce::Colour glow;
    float glowRadius = 0.0f;

    bool showsPersistentChannelState = true;
    juce::Rectangle<float> programLine;
    juce::Colour programBorder;
    std::vector<PaintedText> programTexts;
    std::optional<juce::String> nameTooltip;
    // The channel identity ("Ch. 3 · Lead"), when shown: where it stands and what it reads as.
    juce::Rectangle<float> identityArea;
    std::string identityAccessibilityText;

    juce::Rectangle<float> statusBlock;
    PaintedDot dot;
    std::string dotAccessibilityText;
    PaintedText caption;
    std::optional<PaintedText> heldSummary;
    PaintedText note;
    std::vector<std::pair<juce::Rectangle<float>, MonitorValueBarRow>> bars;
    std::vector<std::pair<juce::Rectangle<float>, WatchedControllerRow>> controllers;

    juce::Rectangle<float> eventBox;
    std::vector<std::pair<juce::Rectangle<float>, MonitorEventRow>> events;
    std::vector<juce::Rectangle<float>> dividers;
    std::optional<PaintedText> emptyText;
    int rowCapacity = 0;

    static constexpr float minimumEventSectionHeight = 208.0f;

    static SelectedChannelMonitorModel make(const SelectedChannelMonitorSnapshot& snapshot, float cornerRadius,
                                            std::optional<MonitorRollingEventLayout> rollingEventLayout, bool fillsAvailableHeight,
                                            juce::Rectangle<float> bounds);
    // The panel's height without a layout and without filling: its content, the list at least 208.
    static float naturalHeight(const SelectedChannelMonitorSnapshot& snapshot, float width);
    void paint(juce::Graphics& g) const;
    // The two layers of paint(): the glow, gradient and tint, which stay while values change, and
    // everything over them.
    void paintBackdrop(juce::Graphics& g) const;
    // The content is clipped to the rounded outline; `fastest` clips it to a rectangle where that
    // leaves the same pixels (the content clear of the outline's corners), `roundedOutline` always
    // clips it to the outline's path.
    enum class ContentClip { fastest, roundedOutline };
    // With `stillPainted`, the still parts (paintStillContent) are left out: they lie under it already.
    void paintContent(juce::Graphics& g, ContentClip clip = ContentClip::fastest, bool stillPainted = false) const;
    // The parts of the content that stay while the channel plays, clipped as paintContent clips them:
    // the boxes of the program line, the status block and the event list. Painted over an opaque
    // backdrop and the content over them (stillPainted), they show what paintContent shows.
    void paintStillContent(juce::Graphics& g, ContentClip clip = ContentClip::fastest) const;
    // Whether everything the content paints, at `scale` physical pixels a point, lies where the
    // rounded outline holds whole pixels.
    bool contentClearOfCorners(float scale) const;

private:
    void clipToOutline(juce::Graphics& g, ContentClip clip) const;
};

} // namespace torvane
