#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/channels/DashboardRows.h"
#include "ui/PaintedText.h"
#include "app/channels/ChannelViewInputs.h"
#include "platform/time/WallTime.h"
#include "ui/layout/ChannelBoxMetrics.h"

namespace torvane {

// A channel box laid out for one size at one moment: every rectangle is in the box's own
// coordinates. Grouped by section so that a view repaints only the sections that changed.
struct ChannelBoxModel {
    struct Surface {
        juce::Rectangle<float> bounds;
        juce::Colour gradientStart;  // top-leading
        juce::Colour gradientEnd;    // bottom-trailing
        juce::Colour glow;           // transparent without recent activity
        juce::Colour border;
        float borderWidth = 1.0f;
        friend bool operator==(const Surface&, const Surface&) = default;
    };
    struct Header {
        juce::Rectangle<float> bounds;
        juce::Rectangle<float> labelArea;  // the channel's name, editable in place
        PaintedText label;                 // the name, or the placeholder
        std::string labelText;             // empty for no name
        std::string placeholder;           // "Ch. 3"
        bool labelIsEditable = true;
        std::optional<PaintedText> channelNumber;
        std::optional<juce::Rectangle<float>> dot;
        juce::Colour dotColour;
        std::optional<juce::Rectangle<float>> eyeButton;
        float eyeSymbolSize = 0.0f;  // the symbol's square, centred in the button
        std::string eyeSymbol;  // "eye" or "eye.slash"
        juce::Colour eyeColour;
        std::string eyeTooltip;
        friend bool operator==(const Header&, const Header&) = default;
    };
    struct ProgramRow {
        juce::Rectangle<float> bounds;
        juce::Rectangle<float> chip;
        juce::Colour chipFill;
        juce::Colour chipBorder;
        std::vector<PaintedText> texts;  // "PC 5", "· 3", "· 1", side by side
        friend bool operator==(const ProgramRow&, const ProgramRow&) = default;
    };
    using DashboardRowModel =
        std::variant<DashboardValueBarRow::Model, DashboardSwitchRow::Model, PitchBendDashboardRow::Model>;
    struct DashboardRowItem {
        std::string id;  // "velocity", "pitchBend", "pressure", "cc-7"
        DashboardRowModel row;
        juce::Rectangle<float> area;
        std::string tooltip;
        std::optional<std::int64_t> value;  // the value the row shows
        friend bool operator==(const DashboardRowItem&, const DashboardRowItem&) = default;
    };
    struct NoteSection {
        juce::Rectangle<float> bounds;
        juce::Colour fill;
        std::optional<PaintedText> heading;
        std::optional<PaintedText> heldSummary;
        PaintedText note;
        std::vector<DashboardRowItem> rows;
        friend bool operator==(const NoteSection&, const NoteSection&) = default;
    };
    struct EventLine {
        juce::Rectangle<float> marker;
        juce::Colour markerColour;
        PaintedText text;
        friend bool operator==(const EventLine&, const EventLine&) = default;
    };
    struct EventList {
        juce::Rectangle<float> bounds;
        juce::Colour fill;
        juce::Colour border;
        std::optional<PaintedText> placeholder;  // "No commands yet"
        std::vector<EventLine> lines;
        friend bool operator==(const EventList&, const EventList&) = default;
    };
    struct NoteHeading {
        std::string heading;  // "Held", "Recent" or "Note"
        std::string noteText;
        std::optional<std::int64_t> velocity;
        bool isPlaceholder = false;
        friend bool operator==(const NoteHeading&, const NoteHeading&) = default;
    };
    struct RowPlan {
        bool showPitchBend = false;
        bool showPressure = false;
        std::vector<MIDIControllerDefinition> controllers;
        friend bool operator==(const RowPlan&, const RowPlan&) = default;
    };
    // What the meter rows are made of besides their values, the box's size and its activity.
    struct RowLooks {
        RowPlan plan;
        bool showsLabels = true;
        WatchedCCLabelStyle labelStyle = WatchedCCLabelStyle::namesAndCCNumbers;
        PitchBendDisplayRange bendSourceRange = PitchBendDisplayRange::semitones2;
        bool advancedBendScaling = false;
        PitchBendDisplayRange bendMeterRange = PitchBendDisplayRange::semitones2;
        friend bool operator==(const RowLooks&, const RowLooks&) = default;
    };

    ChannelBoxMetrics metrics;
    bool isIdle = false;
    bool inactive = false;
    bool recent = false;
    float opacity = 1.0f;  // of the whole panel
    Surface surface;
    Header header;
    std::optional<ProgramRow> programRow;
    NoteSection noteSection;
    std::optional<EventList> eventList;
    RowLooks rowLooks;

    friend bool operator==(const ChannelBoxModel&, const ChannelBoxModel&) = default;
};

// The parts of a box's model that do not depend on layout, named as the box's operations.
namespace ChannelBox {
ChannelBoxModel::RowPlan dashboardRowPlan(const ChannelViewInputs& inputs, const ChannelMeterValues& meters,
                                          LayoutSize size);
ChannelBoxModel::NoteHeading noteHeading(const ChannelState& channel);
// "3 held / E4 G4": the count and the names of the next one or two held notes after the newest;
// absent with fewer than two held notes.
std::optional<std::string> heldNotesSummary(const ChannelState& channel);
// The box for its size at `now`.
ChannelBoxModel model(const ChannelViewInputs& inputs, const ChannelMeterValues& meters, LayoutSize size, WallTime now);
// The same box, made where `previous` was shown: its meter rows are taken over where their looks,
// place and value stay, and given their new value where only that changed.
ChannelBoxModel model(const ChannelViewInputs& inputs, const ChannelMeterValues& meters, LayoutSize size, WallTime now,
                      const ChannelBoxModel& previous);
// Gives the box, made for the same inputs, size and activity, the meter rows of new meter values,
// and returns the areas of the rows that changed (as changedAreas would). None where the new values
// add or remove a row: the box is left as it was, to be made anew.
std::optional<std::vector<juce::Rectangle<int>>> showMeterValues(ChannelBoxModel& box, const ChannelViewInputs& inputs,
                                                                 const ChannelMeterValues& meters);
// The areas whose pixels can differ between the two boxes, a pixel around each part that changed:
// the whole box where its surface or its sections' places changed, else the header, the program
// row, the block of the note above the meters, each meter row and the event list that changed.
std::vector<juce::Rectangle<int>> changedAreas(const ChannelBoxModel& before, const ChannelBoxModel& after);
} // namespace ChannelBox

} // namespace torvane
