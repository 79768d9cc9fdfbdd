/*
 * Reads the stored text of the global setup as display values, leaving the stored fields
 * untouched, so an unknown name survives in the record while a fallback is used.
 */
#include "app/persistence/GlobalSetupSettings.h"

#include "app/persistence/StoredBendRanges.h"

namespace torvane {

MIDIDisplayMode GlobalSetupSettings::displayMode() const {
    return midiDisplayModeFromRawValue(displayModeRawValue).value_or(MIDIDisplayMode::humanReadable);
}

PitchBendDisplayRange GlobalSetupSettings::pitchBendDisplayRange() const {
    return sourceRangeFromStored(pitchBendDisplayRangeRawValue);
}

PitchBendDisplayRange GlobalSetupSettings::pitchBendMeterDisplayRange() const {
    return meterRangeFromStored(pitchBendMeterDisplayRangeRawValue);
}

} // namespace torvane
