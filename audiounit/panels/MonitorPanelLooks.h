#pragma once

#include <juce_graphics/juce_graphics.h>

#include "audiounit/panels/layout/MonitorChannelRules.h"
#include "model/ChannelState.h"
#include "model/MIDIEvent.h"
#include "platform/time/WallTime.h"

namespace torvane {

// The accent of an event in the plugins' event lists: system exclusive and unknown messages are
// quiet white, notes have no highlighted variant.
juce::Colour monitorEventAccentColor(const MIDIEvent& event);

// green100 while a note is held, else green086 (also without a state).
juce::Colour channelAccentColor(const ChannelState* state);

// The look of a channel's card by its activity: fill, border, glow and opacity.
struct MonitorCardStyle {
    juce::Colour background;
    juce::Colour border;
    float borderWidth = 0.8f;
    juce::Colour glow;
    float glowRadius = 0.0f;
    float opacity = 1.0f;

    friend bool operator==(const MonitorCardStyle&, const MonitorCardStyle&) = default;

    static MonitorCardStyle of(const ChannelState* state, WallTime now);
};

// A glow around a rounded card as a few fading strokes: a blurred shadow costs too much at twenty
// repaints a second.
void paintCardGlow(juce::Graphics& g, juce::Rectangle<float> card, float cornerRadius, juce::Colour glow, float radius);

} // namespace torvane
