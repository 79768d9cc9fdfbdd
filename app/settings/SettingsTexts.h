#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/MIDIDisplayMode.h"
#include "model/PitchBendDisplayRange.h"

namespace torvane::SettingsTexts {

// The settings cards, top to bottom, as titled (shown in capitals).
inline constexpr std::array<std::string_view, 9> cardTitles = {
    "User Setup Presets", "Appearance", "Bend-Range Behaviour", "MIDI Event Display", "Watched Controllers",
    "Guitar Synth & Hex Pickup", "Logging", "Startup & Reset", "Support"};

std::string bendRangeTitle(PitchBendDisplayRange range);
// The source picker offers every range; the meter picker all but "No Bends / 0".
std::vector<PitchBendDisplayRange> sourceBendRanges();
std::vector<PitchBendDisplayRange> meterBendRanges();
std::string displayModeTitle(MIDIDisplayMode mode);
// "Ch. 1" ... "Ch. 11": the first string's channel.
std::vector<std::string> stringChannelTitles();
// A card's title as shown: in capitals, whole Unicode.
std::string capitalised(std::string_view title);
// The scrolling column's height cap for the window content's height.
double scrollHeightCap(double containerHeight);

} // namespace torvane::SettingsTexts
