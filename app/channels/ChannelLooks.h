#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/PaintedText.h"
#include "app/persistence/WatchedCCLabelStyle.h"
#include "model/ChannelState.h"
#include "model/MIDIControllerDefinition.h"
#include "platform/time/WallTime.h"
#include "ui/FontWeight.h"

namespace torvane {

// What the channel views take from a channel's activity at a moment: idle (no held note, nothing
// for five seconds), inactive (idle where the dimmed look is allowed), recent (within 0.45 s of
// its last event) and the accent (brighter while a note is held).
struct ChannelActivity {
    static constexpr double recentSeconds = 0.45;

    bool isIdle = false;
    bool inactive = false;
    bool recent = false;
    bool holdsNotes = false;
    juce::Colour accent;

    static ChannelActivity of(const ChannelState& channel, bool usesInactivePanelState, WallTime now);

    // The opacity of a recent channel's glow: 0.035 plus 0.025 of the activity intensity, taken in
    // three even steps of the intensity. A new intensity within the same step changes nothing on
    // screen, and each step's panel surface is drawn once and blitted; half a step of 0.025 / 3
    // over the panels' dark gradients moves no pixel by more than one level of 255 in any colour
    // channel from the exact glow (two steps would move some by two).
    static double glowOpacity(double activityIntensity);
};

// Places texts side by side in the area, `spacing` apart, at their natural widths (centred in the
// area or from its leading edge). Where they do not fit, the later texts give way first, down to
// nothing; a text left narrower than a point is removed.
void layOutSideBySide(std::vector<PaintedText>& texts, juce::Rectangle<float> area, float spacing, bool centred);

// "Ch. 3".
std::string channelTitle(std::int64_t channel);
// A watched controller's title: "Vol CC07", or the code alone where there is no short name or
// only numbers are wanted.
std::string controllerTitle(std::int64_t number, WatchedCCLabelStyle style);
// "CC07 Volume".
std::string controllerHelp(const MIDIControllerDefinition& controller);

} // namespace torvane
