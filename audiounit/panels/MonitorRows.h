#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/MIDIControllerDefinition.h"
#include "model/MIDIEvent.h"

namespace torvane {

// Fills `area` in the current colour with the pixels JUCE gives it under a path's clip that holds it
// whole, whatever clips it (under a rectangle's clip JUCE gives a rectangle cut at fractions of a
// pixel on two sides a level less or more at its corners): content painted within a rounded outline
// looks the same when, clear of the outline's corners, a rectangle clips it.
void fillRectAsUnderPathClip(juce::Graphics& g, juce::Rectangle<float> area);

// A labelled value bar: plain from the leading edge, or bipolar from the centre.
struct MonitorValueBarRow {
    std::string label;
    std::optional<std::string> value;  // none: no data yet
    double fillFraction = 0.0;         // 0...1, −1...1 when bipolar
    juce::Colour accent;
    juce::Colour labelColor;
    bool isBipolar = false;

    static constexpr float height = 14.0f;
    void paint(juce::Graphics& g, juce::Rectangle<float> area) const;
    friend bool operator==(const MonitorValueBarRow&, const MonitorValueBarRow&) = default;
};

// The on/off row of a switch controller (sustain).
struct WatchedSwitchValueRow {
    std::string label;
    std::optional<std::int64_t> value;  // 0...127
    juce::Colour accent;

    static constexpr float height = 16.0f;
    void paint(juce::Graphics& g, juce::Rectangle<float> area) const;
};

// A watched controller: a switch row for switch controllers, else a value bar.
struct WatchedControllerRow {
    MIDIControllerDefinition controller;
    std::string label;
    std::optional<std::int64_t> value;

    float height() const;
    void paint(juce::Graphics& g, juce::Rectangle<float> area) const;
    MonitorValueBarRow barRow() const;
    friend bool operator==(const WatchedControllerRow&, const WatchedControllerRow&) = default;
};

// One line of a rolling event list: the accent mark, "Sys" for messages of no channel, the text.
struct MonitorEventRow {
    MIDIEvent event;
    std::string displayText;

    static constexpr float height = 17.0f;
    static juce::Colour accentColor(const MIDIEvent& event);
    void paint(juce::Graphics& g, juce::Rectangle<float> area) const;
    friend bool operator==(const MonitorEventRow&, const MonitorEventRow&) = default;
};

} // namespace torvane
