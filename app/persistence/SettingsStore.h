#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/persistence/AppSettings.h"
#include "app/persistence/ChannelFilter.h"
#include "app/persistence/WatchedCCLabelStyle.h"
#include "model/PitchBendDisplayRange.h"
#include "platform/defaults/UserDefaults.h"

namespace torvane {

// Reads and writes the application's settings in the user defaults (keys in SettingsKeys.h).
// Holds nothing but the store it works on: every read goes to the store, every write straight
// to it. Reading never fails: a missing key or a value of the wrong kind gives the default.
// A save returns the error when the store could not keep the value on disk.
class SettingsStore {
public:
    explicit SettingsStore(UserDefaults& defaults) : defaults_(defaults) {}

    // The startup state, as JSON data.
    std::optional<IoError> saveDefaultSettings(const AppSettings& settings);
    // The factory record when there is none or it does not decode.
    AppSettings loadDefaultSettings() const;
    // True when the key holds data of any length, whether it decodes or not.
    bool hasSavedDefaultSettings() const;

    // The source's bend range, "noBends" included; semitones2 when missing or unknown.
    std::optional<IoError> savePitchBendDisplayRange(PitchBendDisplayRange range);
    PitchBendDisplayRange loadPitchBendDisplayRange() const;
    // The meter's range, never noBends: saving noBends stores semitones2, reading it gives semitones2.
    std::optional<IoError> savePitchBendMeterDisplayRange(PitchBendDisplayRange range);
    PitchBendDisplayRange loadPitchBendMeterDisplayRange() const;

    std::optional<IoError> saveAdvancedPitchBendMeterScalingEnabled(bool enabled);
    bool loadAdvancedPitchBendMeterScalingEnabled() const;  // false when missing

    // Written as given (the engine cleans the list first); read back cleaned (0...127, each once,
    // ascending, at most ten), the default list when missing, empty or holding a non-integer.
    std::optional<IoError> saveWatchedCCNumbers(std::span<const std::int64_t> numbers);
    std::vector<std::int64_t> loadWatchedCCNumbers() const;

    std::optional<IoError> saveWatchedCCLabelStyle(WatchedCCLabelStyle style);
    WatchedCCLabelStyle loadWatchedCCLabelStyle() const;  // ccNumbersOnly only for exactly that text

    // Names of channels 1...16, trimmed; empty names are not written.
    std::optional<IoError> saveChannelLabels(const std::map<std::int64_t, std::string>& labels);
    // No names at all when any stored value is not text.
    std::map<std::int64_t, std::string> loadChannelLabels() const;

    // Visibility of the channels 1...16 that the map holds.
    std::optional<IoError> saveChannelVisibility(const std::map<std::int64_t, ChannelFilter>& filters);
    // The sixteen channels, visible with all types allowed unless stored as hidden; the stored
    // visibility is ignored when any of its values is not a Boolean.
    std::map<std::int64_t, ChannelFilter> loadChannelVisibility() const;
    bool hasHiddenChannels() const;

    // A destination's unique identifier, -1 for none, -2 for all. Missing, of another kind or
    // outside 32 bits reads as none.
    std::optional<IoError> saveSelectedPanicDestinationID(std::int32_t id);
    std::int32_t loadSelectedPanicDestinationID() const;

    std::optional<IoError> savePinWindow(bool pinned);
    bool loadPinWindow() const;  // false when missing

    // The full settings reset: removes the saved startup state, both bend ranges, the meter
    // scaling and the watched controllers with their label style, and nothing else.
    std::optional<IoError> removeResettableSettings();

private:
    UserDefaults& defaults_;
};

} // namespace torvane
