#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <string>
#include <vector>

#include "model/ChannelState.h"
#include "model/MIDIControllerDefinition.h"
#include "model/PitchBendDisplayRange.h"

namespace torvane {

// One meter of a channel: velocity, bend, pressure or a watched controller.
struct MeterSpec {
    std::string id;  // "velocity", "bend", "pressure", "cc-7"
    std::string title;
    std::string valueText;  // "--" without data
    double fraction = 0.0;  // 0...1, −1...1 for the bend
    bool hasData = false;
    juce::Colour accent;
    bool isSwitchValue = false;
    bool isPitchBend = false;

    friend bool operator==(const MeterSpec&, const MeterSpec&) = default;
};

// What the meters read of the panel.
struct MeterSettings {
    std::vector<MIDIControllerDefinition> watchedControllers;
    bool showEmptyCCRows = true;
    PitchBendDisplayRange sourcePitchBendRange = PitchBendDisplayRange::semitones2;
    PitchBendDisplayRange pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones2;
    bool usesAdvancedPitchBendMeterScaling = false;
    std::function<std::string(const MIDIControllerDefinition&)> controllerLabel;
};

// Velocity, bend and pressure, then one meter per watched controller (left out without a value
// unless empty rows are shown).
std::vector<MeterSpec> meterSpecs(const ChannelState* state, const MeterSettings& settings);
// Bend and pressure.
std::vector<MeterSpec> expressionMeterSpecs(const std::vector<MeterSpec>& specs);
// The watched controllers'.
std::vector<MeterSpec> controllerMeterSpecs(const std::vector<MeterSpec>& specs);

} // namespace torvane
