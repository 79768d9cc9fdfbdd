#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/WatchedCCDisplayStore.h"
#include "app/persistence/WatchedCCLabelStyle.h"
#include "model/ChannelState.h"
#include "model/MIDIControllerDefinition.h"
#include "model/MIDIDisplayMode.h"
#include "model/PitchBendDisplayRange.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// Whether some channel of a row of strips has a pitch-bend or a pressure value. The grid hands the
// same flags to every strip of the row and to its label rail, so a strip keeps the rows the rail
// labels even when its own channel has no such value.
struct ChannelRowDataFlags {
    bool hasPitchBend = false;
    bool hasPressure = false;
    friend bool operator==(const ChannelRowDataFlags&, const ChannelRowDataFlags&) = default;
};

// Everything a channel box or stack row is built from, except its channel's published meter values.
// The stack row leaves out what it does not show (display mode, row labels, eye button).
struct ChannelViewInputs {
    ChannelState channel{1};
    std::optional<std::string> label;
    MIDIDisplayMode displayMode = MIDIDisplayMode::humanReadable;  // passed through; the box does not use it
    PitchBendDisplayRange sourcePitchBendRange = PitchBendDisplayRange::semitones2;
    bool advancedPitchBendMeterScalingEnabled = false;
    PitchBendDisplayRange pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones2;
    bool isVisible = true;
    std::vector<MIDIControllerDefinition> watchedControllers;
    WatchedCCLabelStyle watchedCCLabelStyle = WatchedCCLabelStyle::namesAndCCNumbers;
    bool showChannelNumber = true;
    bool showsDashboardRowLabels = true;
    bool showsVisibilityToggle = false;
    bool showChannelEventLists = true;
    bool labelIsGuitar = false;
    bool usesInactivePanelState = false;
    ResponsiveMetrics responsiveMetrics;
    std::optional<ChannelRowDataFlags> rowDataFlags;  // a strip's row; absent for a box on its own

    friend bool operator==(const ChannelViewInputs&, const ChannelViewInputs&) = default;
};

// The channel's published meter values (the throttled displays), absent where nothing was published.
struct ChannelMeterValues {
    std::optional<std::int64_t> pitchBend;
    std::optional<std::int64_t> pressure;
    ControllerValues controllers;
    friend bool operator==(const ChannelMeterValues&, const ChannelMeterValues&) = default;
};

} // namespace torvane
