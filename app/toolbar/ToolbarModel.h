#pragma once

#include <optional>
#include <string>

#include "app/content/ContentActions.h"
#include "app/toolbar/MonitoringStatusView.h"
#include "app/toolbar/ToolbarLeafViews.h"

namespace torvane {

// One icon button of the toolbar: its look, tooltip, accessibility title and whether it acts.
struct ToolbarButtonModel {
    ToolbarIconButtonLook look;
    std::string help;
    std::string title;
    bool enabled = true;
    friend bool operator==(const ToolbarButtonModel&, const ToolbarButtonModel&) = default;
};

// One text button of the trailing group (mode, layout, order).
struct ToolbarSelectorModel {
    ToolbarSelectorLabel label;
    std::string help;
    std::string title;
    friend bool operator==(const ToolbarSelectorModel&, const ToolbarSelectorModel&) = default;
};

// The toolbar for one evaluation of the main view: which form, its sizes, and every control's look
// and texts. Built from the engine and the main view's state; the components only draw it.
struct ToolbarModel {
    enum class Variant { oneRow, twoRow };

    Variant variant = Variant::oneRow;
    bool compact = false;
    ResponsiveMetrics metrics;
    double pillWidth = 0;
    double leadingSpacing = 10;
    double endSpacing = 10;     // the least room between the leading group and the trailing section
    double groupHeight = 0;     // m(40)
    double rowHeight = 0;       // H of the two-row form
    double buttonWidth = 0;     // m(34)
    double buttonHeight = 0;    // m(28)
    double trailingSpacing = 10;
    double trailingPadding = 6;
    double badgeWidth = 0;      // m(78), compact m(74)
    double columnWidth = 0;     // the two-row form: the inspector column, to which row 2 is framed

    MonitoringStatusView pill;
    std::string inputHelp;
    std::string inputAccessibilityValue;
    ToolbarButtonModel pause;
    ToolbarButtonModel clear;
    ToolbarButtonModel panic;

    ToolbarSelectorModel mode;
    std::optional<ToolbarSelectorModel> layout;  // the one-row form only
    std::optional<ToolbarSelectorModel> order;   // likewise
    ToolbarButtonModel globalLog;
    std::optional<ToolbarButtonModel> fit;       // likewise
    ToolbarButtonModel settings;
    ToolbarButtonModel pin;

    // The room the controls take: the leading group (row 1 of the two-row form); the trailing
    // section with its padding (one-row) or row 2, the badge, the spacer's least length and the
    // trailing group (two-row); and the least width of the whole toolbar.
    double leadingWidth() const;
    double trailingWidth() const;
    double requiredWidth() const;
};

namespace ToolbarTexts {
std::string monitoringStatusTitle(const MIDIManager& engine, const MonitoringFacts& facts, MonitoringStatus::Kind status);
std::string inputButtonHelp(const MIDIManager& engine, const MonitoringFacts& facts);
std::string inputButtonTitle(const MIDIManager& engine, const MonitoringFacts& facts);
} // namespace ToolbarTexts

// The toolbar of the main view now; `plan` is the window's layout plan.
ToolbarModel makeToolbarModel(const ContentActions& actions, const MainWindowLayoutPlan& plan,
                              const ResponsiveMetrics& metrics, double pulsePhase);

} // namespace torvane
