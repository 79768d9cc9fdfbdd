#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/channels/ChannelViewInputs.h"
#include "ui/PaintedText.h"
#include "ui/layout/ChannelBoxMetrics.h"

namespace torvane {

// What the channels of a row of strips have between them: the flags that tint the rail's labels
// and decide which of its rows (and of every strip's rows) exist.
struct ChannelRowData {
    bool hasProgramData = false;
    bool hasNoteData = false;      // held notes or note names ("Notes")
    bool hasVelocityData = false;  // held notes or a velocity ("Attack Vel")
    ChannelRowDataFlags meters;    // pitch bend, pressure
    std::set<std::int64_t> controllersWithData;

    // `meters[i]` are the published values of `channels[i]`.
    static ChannelRowData of(const std::vector<ChannelState>& channels, const std::vector<ChannelMeterValues>& meters);
    friend bool operator==(const ChannelRowData&, const ChannelRowData&) = default;
};

struct HorizontalDashboardLabelRow {
    std::string id;  // "velocity", "pitchBend", "pressure", "cc-7"
    std::string title;
    std::optional<std::string> trailingTitle;
    juce::Colour accent;
    friend bool operator==(const HorizontalDashboardLabelRow&, const HorizontalDashboardLabelRow&) = default;
};

// The column left of a row of strips that carries the strips' labels once, each at the height of
// what it names in the boxes beside it.
struct HorizontalDashboardLabelRail {
    std::vector<HorizontalDashboardLabelRow> rows;
    ChannelBoxMetrics metrics;  // of one strip
    bool hasProgramData = false;
    bool hasNoteData = false;

    // The rail's rows over the row's channels: attack velocity, pitch bend and pressure where the
    // strips show them, then the first ten watched controllers by number.
    static std::vector<HorizontalDashboardLabelRow> rowsFor(const ChannelRowData& data,
                                                            const std::vector<MIDIControllerDefinition>& watched,
                                                            WatchedCCLabelStyle style, const ChannelBoxMetrics& metrics);

    // A label as assistive technology reads it ("PCs", "Vol CC07"), over the texts that show it.
    struct Label {
        std::string text;
        juce::Rectangle<float> area;
        friend bool operator==(const Label&, const Label&) = default;
    };
    struct Model {
        juce::Rectangle<float> bounds;
        std::vector<PaintedText> texts;
        std::vector<Label> labels;
        friend bool operator==(const Model&, const Model&) = default;
    };
    // The labels laid out in a rail of this width (its height is the strip's).
    Model model(double railWidth) const;

    friend bool operator==(const HorizontalDashboardLabelRail&, const HorizontalDashboardLabelRail&) = default;
};

void paintDashboardLabelRail(juce::Graphics& g, const HorizontalDashboardLabelRail::Model& rail);

} // namespace torvane
