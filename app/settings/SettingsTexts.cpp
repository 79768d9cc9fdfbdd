/*
 * Supplies the wording, pick lists and height cap for the settings cards, each worked out afresh
 * from the arguments and the model's table of bend ranges, with no state kept between calls.
 */
#include "app/settings/SettingsTexts.h"

#include <algorithm>

#include <juce_core/juce_core.h>

namespace torvane::SettingsTexts {

std::string bendRangeTitle(PitchBendDisplayRange range) {
    if (range == PitchBendDisplayRange::noBends) return "No Bends / 0";
    const int count = semitoneCount(range);
    return "+/-" + std::to_string(count) + (count == 1 ? " semitone" : " semitones");
}

std::vector<PitchBendDisplayRange> sourceBendRanges() {
    return {allPitchBendDisplayRanges.begin(), allPitchBendDisplayRanges.end()};
}

// Skips the table's first entry by position, so noBends has to stay at the front of
// allPitchBendDisplayRanges.
std::vector<PitchBendDisplayRange> meterBendRanges() {
    return {allPitchBendDisplayRanges.begin() + 1, allPitchBendDisplayRanges.end()};
}

std::string displayModeTitle(MIDIDisplayMode mode) {
    switch (mode) {
    case MIDIDisplayMode::humanReadable: return "Note Names";
    case MIDIDisplayMode::rawHex: return "Hex Bytes";
    case MIDIDisplayMode::hybrid: return "Names + Hex";
    }
    return "Note Names";
}

std::vector<std::string> stringChannelTitles() {
    std::vector<std::string> titles;
    for (int channel = 1; channel <= 11; ++channel) titles.push_back("Ch. " + std::to_string(channel));
    return titles;
}

std::string capitalised(std::string_view title) {
    return juce::String::fromUTF8(title.data(), static_cast<int>(title.size())).toUpperCase().toStdString();
}

// The floor applies before the ceiling: 500 gives 410, raised to 460; 700 gives 574 and stays;
// 1000 gives 820, cut to 640.
double scrollHeightCap(double containerHeight) { return std::min(std::max(containerHeight * 0.82, 460.0), 640.0); }

} // namespace torvane::SettingsTexts
