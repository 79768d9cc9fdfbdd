#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/engine/MIDIManager.h"
#include "model/MIDIControllerDefinition.h"
#include "app/toolbar/ToolbarDropdownRow.h"
#include "app/toolbar/ToolbarLeafViews.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The preset card's content: a row per preset sorted by name (the first nine with their shortcut),
// or a line saying there are none, and which of the buttons are there and enabled.
struct UserSetupPresetSection {
    struct Row {
        TorvaneSetup setup;
        ToolbarDropdownRow look;
    };

    std::vector<Row> rows;
    bool canSave = false;                // a preset is active
    bool showsRenameAndDelete = false;   // there are presets

    static constexpr const char* emptyText = "No saved user setup presets";
    static constexpr float rowSpacing = 5.0f;

    static UserSetupPresetSection make(const MIDIManager& engine, const ResponsiveMetrics& metrics);
    // "Ctrl+1" ... "Ctrl+9" for the first nine positions (from 0), nothing after them.
    static std::optional<std::string> shortcutText(std::size_t position);
    float listHeight(const ResponsiveMetrics& metrics) const;
};

// The watched-controller editor: the count, the 128 option rows and the summary of the chosen and
// the default controllers.
struct WatchedControllerEditor {
    std::string countText;  // "8/10"
    std::vector<WatchedCCOptionRow> rows;
    std::string selectedHeading;  // "Selected 8/10"
    std::string selectedTitles;
    std::string defaultTitles;

    static constexpr float rowSpacing = 6.0f;
    static constexpr float listPadding = 6.0f;

    static WatchedControllerEditor make(std::span<const std::int64_t> watched, const ResponsiveMetrics& metrics);

    // "CC07 Volume"; the code alone when the name is blank or is the code.
    static std::string watchedCCOptionTitle(std::int64_t number);
    // The titles joined by " · ", or the fallback for none.
    static std::string watchedControllerTitles(const std::vector<MIDIControllerDefinition>& definitions,
                                               const std::string& fallback);
    // The list's visible height: min(max(M(220), 190), 280).
    static double listHeight(const ResponsiveMetrics& metrics);
    // The height of all 128 rows with their spacing and padding.
    float contentHeight() const;
};

} // namespace torvane
