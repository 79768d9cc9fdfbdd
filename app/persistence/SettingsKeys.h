#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The user-defaults keys of the application and the default values that go with them.
namespace torvane::settings_keys {

inline constexpr std::string_view savedDefaultSettings = "Torvane.savedDefaultSettings";
inline constexpr std::string_view pitchBendDisplayRange = "Torvane.pitchBendDisplayRange";
inline constexpr std::string_view pitchBendMeterDisplayRange = "Torvane.pitchBendMeterDisplayRange";
inline constexpr std::string_view advancedPitchBendMeterScalingEnabled = "Torvane.advancedPitchBendMeterScalingEnabled";
inline constexpr std::string_view watchedCCNumbers = "Torvane.watchedCCNumbers";
inline constexpr std::string_view watchedCCLabelStyle = "Torvane.watchedCCLabelStyle";
inline constexpr std::string_view channelLabels = "Torvane.channelLabels";
inline constexpr std::string_view channelVisibility = "Torvane.channelVisibility";
inline constexpr std::string_view userMonitorSetups = "Torvane.userMonitorSetups";
// Where a stored setup list that is not a list at all is kept before it is replaced.
inline constexpr std::string_view unreadableUserMonitorSetups = "Torvane.userMonitorSetups.unreadable";
inline constexpr std::string_view selectedPanicDestinationID = "Torvane.selectedPanicDestinationID";
inline constexpr std::string_view pinWindow = "Torvane.pinWindow";

// What the full settings reset removes; channel names, visibility, setups, the panic
// destination and the pin stay.
inline constexpr std::array<std::string_view, 6> removedByFullReset = {
    savedDefaultSettings, pitchBendDisplayRange,    pitchBendMeterDisplayRange, advancedPitchBendMeterScalingEnabled,
    watchedCCNumbers,     watchedCCLabelStyle};

} // namespace torvane::settings_keys

namespace torvane {

// The watched controllers until the user picks others.
inline constexpr std::array<std::int64_t, 8> defaultWatchedCCNumbers = {1, 2, 7, 11, 16, 17, 64, 74};

// Panic destination identifiers with a meaning of their own.
inline constexpr std::int32_t noPanicDestinationID = -1;
inline constexpr std::int32_t allPanicDestinationsID = -2;

} // namespace torvane
