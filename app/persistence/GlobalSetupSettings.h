#pragma once

#include <optional>
#include <string>

#include "app/persistence/PersistedGlobalFilters.h"
#include "model/MIDIDisplayMode.h"
#include "model/PitchBendDisplayRange.h"

namespace torvane {

// The global part of a setup. Fields kept in their stored form are read through the accessors,
// which apply the fallbacks.
struct GlobalSetupSettings {
    bool showGlobalLog = true;
    std::optional<bool> showChannelEventListsRawValue;
    std::string displayModeRawValue = "Readable";
    PersistedGlobalFilters globalFilters;
    std::string pitchBendDisplayRangeRawValue = "semitones2";
    std::optional<bool> advancedPitchBendMeterScalingEnabledRawValue;
    std::optional<std::string> pitchBendMeterDisplayRangeRawValue;

    bool operator==(const GlobalSetupSettings&) const = default;

    bool showChannelEventLists() const { return showChannelEventListsRawValue.value_or(true); }
    MIDIDisplayMode displayMode() const;                       // an unknown mode is humanReadable
    PitchBendDisplayRange pitchBendDisplayRange() const;       // an unknown range is semitones2
    bool advancedPitchBendMeterScalingEnabled() const {
        return advancedPitchBendMeterScalingEnabledRawValue.value_or(false);
    }
    PitchBendDisplayRange pitchBendMeterDisplayRange() const;  // absent, unknown or noBends is semitones2
};

} // namespace torvane
