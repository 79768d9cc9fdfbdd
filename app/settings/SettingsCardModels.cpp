/*
 * Builds the values that describe the preset card and the watched-controller editor, without
 * drawing anything. Each make function reads the current state and returns a snapshot, so later
 * changes show only once make is called again. The height functions use the same spacing constants
 * as the views that place the rows, and the two must stay in step.
 */
#include "app/settings/SettingsCardModels.h"

#include <algorithm>

#include "app/persistence/SettingsKeys.h"
#include "platform/text/UnicodeText.h"

namespace torvane {

UserSetupPresetSection UserSetupPresetSection::make(const MIDIManager& engine, const ResponsiveMetrics& metrics) {
    UserSetupPresetSection section;
    // A copy, so sorting it and moving setups out of it below leave the engine's list as it was.
    auto setups = *engine.userMonitorSetups;
    TorvaneSetup::sortedByName(setups);
    section.rows.reserve(setups.size());
    for (std::size_t i = 0; i < setups.size(); ++i) {
        ToolbarDropdownRow look;
        look.title = setups[i].name;
        look.trailingText = shortcutText(i);
        look.isSelected = engine.isActiveUserSetupPreset(setups[i].id);
        look.responsiveMetrics = metrics;
        // The setup is moved last, after its name and id have been read for the look.
        section.rows.push_back({std::move(setups[i]), std::move(look)});
    }
    section.canSave = engine.hasActiveUserSetupPreset();
    section.showsRenameAndDelete = !section.rows.empty();
    return section;
}

std::optional<std::string> UserSetupPresetSection::shortcutText(std::size_t position) {
    if (position >= 9) return std::nullopt;
#if defined(__APPLE__)
    // Position 0 gives the Command sign followed directly by 1, with no plus sign.
    return "\u2318" + std::to_string(position + 1);
#else
    return "Ctrl+" + std::to_string(position + 1);
#endif
}

float UserSetupPresetSection::listHeight(const ResponsiveMetrics& metrics) const {
    // Needed because size() - 1 is unsigned and would wrap around for an empty list.
    if (rows.empty()) return 0.0f;
    const float row = ToolbarDropdownRow{.responsiveMetrics = metrics}.height();
    // Gaps lie only between rows: three rows of height h take 3h + 10.
    return static_cast<float>(rows.size()) * row + static_cast<float>(rows.size() - 1) * rowSpacing;
}

WatchedControllerEditor WatchedControllerEditor::make(std::span<const std::int64_t> watched, const ResponsiveMetrics& metrics) {
    WatchedControllerEditor editor;
    const auto limit = static_cast<std::int64_t>(watchedControllerLimit);
    // This is the raw length of the watched list, duplicates included; the heading further down
    // counts the definitions found for it.
    const auto count = static_cast<std::int64_t>(watched.size());
    editor.countText = std::to_string(count) + "/" + std::to_string(limit);
    editor.rows.reserve(128);
    const auto& all = MIDIControllerDefinition::allControllers();
    for (const auto& controller : all) {
        WatchedCCOptionRow row;
        row.number = controller.number;
        row.displayName = controller.displayName;
        row.isSelected = std::find(watched.begin(), watched.end(), controller.number) != watched.end();
        // At the limit only unselected rows are disabled, so the user can still clear a selected
        // one to make room.
        row.isDisabled = !row.isSelected && count >= limit;
        row.responsiveMetrics = metrics;
        editor.rows.push_back(std::move(row));
    }
    const auto selected = MIDIControllerDefinition::firstTenSorted(MIDIControllerDefinition::definitions(watched, watchedControllerLimit));
    editor.selectedHeading = "Selected " + std::to_string(selected.size()) + "/" + std::to_string(limit);
    editor.selectedTitles = watchedControllerTitles(selected, "None");
    // Built once, on the first call, since it depends on neither argument.
    static const std::string defaults = watchedControllerTitles(
        MIDIControllerDefinition::firstTenSorted(MIDIControllerDefinition::definitions(defaultWatchedCCNumbers, watchedControllerLimit)),
        "None");
    editor.defaultTitles = defaults;
    return editor;
}

std::string WatchedControllerEditor::watchedCCOptionTitle(std::int64_t number) {
    char digits[8];
    // Pads to at least two digits: 7 gives "07", 64 gives "64" and 127 gives "127".
    std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(number));
    const std::string code = "CC" + std::string(digits);
    const std::string name = trimmingWhitespaceAndNewlines(MIDIControllerDefinition::name(number));
    // Comparing with the code avoids titles such as "CC20 CC20".
    return name.empty() || name == code ? code : code + " " + name;
}

std::string WatchedControllerEditor::watchedControllerTitles(const std::vector<MIDIControllerDefinition>& definitions,
                                                             const std::string& fallback) {
    if (definitions.empty()) return fallback;
    std::string titles;
    for (const auto& definition : definitions) {
        if (!titles.empty()) titles += " \u00B7 ";
        titles += watchedCCOptionTitle(definition.number);
    }
    return titles;
}

double WatchedControllerEditor::listHeight(const ResponsiveMetrics& metrics) {
    return std::min(std::max(metrics.mediumScaled(220), 190.0), 280.0);
}

float WatchedControllerEditor::contentHeight() const {
    if (rows.empty()) return 2.0f * listPadding;
    const float row = rows.front().height();
    // Takes the first row's height for all of them. With 128 rows of height h this is 12 + 128h +
    // 127 * 6, or 128h + 774.
    return 2.0f * listPadding + static_cast<float>(rows.size()) * row + static_cast<float>(rows.size() - 1) * rowSpacing;
}

} // namespace torvane
