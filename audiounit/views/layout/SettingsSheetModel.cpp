/*
 * Turns a settings value into the rows and chips the sheet shows, and turns each control's action
 * into a new settings value. Both directions reach a toggle's flag through one mapping, so what a
 * row shows and what its switch flips can't drift apart. The functions that write copy the
 * settings they are given, change the copy and return it; the caller has to store the result for
 * it to take effect.
 */
#include "audiounit/views/layout/SettingsSheetModel.h"

#include "platform/text/UnicodeText.h"

namespace torvane::settings_sheet {
namespace {

// The order here is the order of the chips in both range blocks.
constexpr std::array<PitchBendDisplayRange, 4> rangeOptions = {PitchBendDisplayRange::semitones2, PitchBendDisplayRange::semitones12,
                                                               PitchBendDisplayRange::semitones24, PitchBendDisplayRange::semitones48};

// Returns a reference into the settings passed in, so the caller can read or write the flag; it is
// valid as long as that object lives.
bool& field(AUv3MonitorSettings& settings, Toggle toggle) {
    switch (toggle) {
    case Toggle::notes: return settings.showNoteEvents;
    case Toggle::controllers: return settings.showControlChangeEvents;
    case Toggle::programs: return settings.showProgramChangeEvents;
    case Toggle::bends: return settings.showPitchBendEvents;
    case Toggle::pressure: return settings.showPressureEvents;
    case Toggle::system: return settings.showSystemEvents;
    case Toggle::advancedMeterScaling: return settings.advancedPitchBendMeterScalingEnabled;
    }
    // Reached only by a value outside the enumeration; it gives the function a reference to return
    // on every path.
    return settings.showNoteEvents;
}

ToggleRow toggleRow(const AUv3MonitorSettings& settings, Toggle toggle, std::string title, Accent accent) {
    // field needs a settings object it may modify, so the flag is read from a copy.
    auto copy = settings;
    const bool on = field(copy, toggle);
    return {toggle, std::move(title), accent, on, on ? "ON" : "OFF", on ? "On" : "Off"};
}

RangeBlock rangeBlock(RangeField field, std::string title, PitchBendDisplayRange value, bool enabled, std::optional<std::string> subtitle) {
    // The subtitle is kept only for a disabled block, which is also dimmed to 0.64. The title is
    // moved into the block here, so the chips below must read block.title, not title.
    RangeBlock block{field, std::move(title), enabled, enabled ? std::nullopt : std::move(subtitle), enabled ? 1.0 : 0.64, {}};
    for (const auto option : rangeOptions) {
        const auto label = pitchBendRangeLabel(option);
        // A value that is none of the four options leaves every chip unselected.
        block.chips.push_back({option, label, value == option, enabled, block.title + ", " + label});
    }
    return block;
}

} // namespace

std::string pitchBendRangeLabel(PitchBendDisplayRange range) {
    switch (range) {
    case PitchBendDisplayRange::semitones2: return "+/-2";
    case PitchBendDisplayRange::semitones12: return "+/-12";
    case PitchBendDisplayRange::semitones24: return "+/-24";
    case PitchBendDisplayRange::semitones48: return "+/-48";
    default: return "";
    }
}

PageModel pageModel(const AUv3MonitorSettings& settings) {
    PageModel model;
    model.eventFilters = {
        toggleRow(settings, Toggle::notes, "Show Notes", Accent::green086),
        toggleRow(settings, Toggle::controllers, "Show Continuous Controllers", Accent::cyan),
        toggleRow(settings, Toggle::programs, "Show Program Change", Accent::amber),
        toggleRow(settings, Toggle::bends, "Show Pitch Bend", Accent::purple),
        toggleRow(settings, Toggle::pressure, "Show Pressure", Accent::pink),
        toggleRow(settings, Toggle::system, "Show System / Transport", Accent::slate),
    };
    model.customLabelCount = static_cast<std::int64_t>(settings.channelLabels.size());
    model.channelNamesCountText = std::to_string(model.customLabelCount) + " Custom";
    model.sourceRange = rangeBlock(RangeField::source, "Source Bend Range", settings.sourcePitchBendRange, true, std::nullopt);
    model.advancedMeterScaling = toggleRow(settings, Toggle::advancedMeterScaling, "Advanced Meter Scaling", Accent::purple);
    // The advanced scaling flag enables this block, and withRange tests the same flag before it
    // writes the meter range.
    model.meterRange = rangeBlock(RangeField::meter, "Meter Display Range", settings.pitchBendMeterDisplayRange,
                                  settings.advancedPitchBendMeterScalingEnabled, "Advanced Meter Scaling is off");
    return model;
}

AUv3MonitorSettings toggled(const AUv3MonitorSettings& settings, Toggle toggle) {
    auto result = settings;
    // The reference must point into the copy, so that flipping it leaves the caller's settings
    // alone.
    auto& value = field(result, toggle);
    value = !value;
    return result;
}

AUv3MonitorSettings withRange(const AUv3MonitorSettings& settings, RangeField field, PitchBendDisplayRange option) {
    auto result = settings;
    if (field == RangeField::source) {
        // The source range has no condition, matching its block, which pageModel always enables.
        result.sourcePitchBendRange = option;
    } else if (settings.advancedPitchBendMeterScalingEnabled) {
        // With advanced scaling off, a meter choice returns the settings unchanged.
        result.pitchBendMeterDisplayRange = option;
    }
    return result;
}

AUv3MonitorSettings withChannelLabel(const AUv3MonitorSettings& settings, std::string_view text, std::int64_t channel) {
    auto result = settings;
    // The new labels are built from the current ones, so a commit for one channel starts from the
    // names already stored.
    result.channelLabels = settingChannelLabel(text, channel, settings.channelLabels);
    return result;
}

AUv3MonitorSettings withWatchedControllerDefaults(const AUv3MonitorSettings& settings) {
    auto result = settings;
    result.watchedCCNumbers = defaultWatchedCCNumbers();
    result.watchedCCLabelStyle = MonitorWatchedCCLabelStyle::nameAndCCNumber;
    return result;
}

std::string committedChannelName(std::string_view draft) {
    const auto trimmed = trimmingWhitespaceAndNewlines(draft);
    // Trimming comes before the cut, so leading spaces don't use up the length limit, and a draft
    // of spaces alone becomes empty.
    return trimmed.empty() ? std::string() : stringPrefix(maximumChannelLabelLength, trimmed);
}

} // namespace torvane::settings_sheet
