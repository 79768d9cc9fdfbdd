#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audiounit/engine/AUv3MonitorSettings.h"

// The settings sheet as values: its toggle rows, the channel-names row, the two bend-range blocks,
// and the whole new settings value each of its controls writes.
namespace torvane::settings_sheet {

// The palette colour a row is lit with.
enum class Accent : std::uint8_t { green086, cyan, amber, purple, pink, slate };

enum class Toggle : std::uint8_t { notes, controllers, programs, bends, pressure, system, advancedMeterScaling };
enum class RangeField : std::uint8_t { source, meter };

struct ToggleRow {
    Toggle toggle = Toggle::notes;
    std::string title;
    Accent accent = Accent::green086;
    bool on = false;
    std::string badge;               // "ON" / "OFF"
    std::string accessibilityValue;  // "On" / "Off"

    friend bool operator==(const ToggleRow&, const ToggleRow&) = default;
};

struct RangeChip {
    PitchBendDisplayRange option = PitchBendDisplayRange::semitones2;
    std::string label;  // "+/-24"
    bool selected = false;
    bool enabled = true;
    std::string accessibilityLabel;  // "Source Bend Range, +/-24"

    friend bool operator==(const RangeChip&, const RangeChip&) = default;
};

struct RangeBlock {
    RangeField field = RangeField::source;
    std::string title;
    bool enabled = true;
    std::optional<std::string> subtitle;  // shown while disabled
    double opacity = 1.0;
    std::vector<RangeChip> chips;

    friend bool operator==(const RangeBlock&, const RangeBlock&) = default;
};

struct PageModel {
    std::array<ToggleRow, 6> eventFilters;
    std::int64_t customLabelCount = 0;
    std::string channelNamesCountText;  // "3 Custom"
    RangeBlock sourceRange;
    ToggleRow advancedMeterScaling;
    RangeBlock meterRange;

    friend bool operator==(const PageModel&, const PageModel&) = default;
};

inline constexpr std::string_view eventFilterNote =
    "Choose which message types appear in the rolling event list. Current channel values keep updating.";
inline constexpr std::string_view channelNamesNote =
    "Names are shown beside the MIDI channel number. Leave a name empty to use the default.";

PageModel pageModel(const AUv3MonitorSettings& settings);
// "+/-2", "+/-12", "+/-24", "+/-48".
std::string pitchBendRangeLabel(PitchBendDisplayRange range);

// What each control writes: the current settings with its one field changed.
AUv3MonitorSettings toggled(const AUv3MonitorSettings& settings, Toggle toggle);
// The range is set only while its block is enabled.
AUv3MonitorSettings withRange(const AUv3MonitorSettings& settings, RangeField field, PitchBendDisplayRange option);
AUv3MonitorSettings withChannelLabel(const AUv3MonitorSettings& settings, std::string_view text, std::int64_t channel);
// The default watched controllers and label style, in one value.
AUv3MonitorSettings withWatchedControllerDefaults(const AUv3MonitorSettings& settings);

// What a channel-name row stores on a commit: the draft trimmed, at most 24 characters as the user
// sees them; empty removes the name.
std::string committedChannelName(std::string_view draft);

} // namespace torvane::settings_sheet
