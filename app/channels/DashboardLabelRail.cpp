/*
 * Gathers which kinds of data a row of strips holds, turns that into label rows, and lays these
 * out as right-aligned texts for one shared rail. ChannelRowData::of merges the channels, rowsFor
 * decides which rows exist and how they are tinted, and model places them at the heights
 * DashboardRailLayout gives. Row ids tie the steps together: they go into the layout and come back
 * on its labels, where model looks up the row again. The painter then draws the finished texts,
 * while the labels carry the same wording for assistive technology.
 */
#include "app/channels/DashboardLabelRail.h"

#include <algorithm>

#include "app/channels/ChannelLooks.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"
#include "ui/layout/DashboardRailLayout.h"

namespace torvane {
namespace {

using Rect = juce::Rectangle<float>;


} // namespace

ChannelRowData ChannelRowData::of(const std::vector<ChannelState>& channels,
                                  const std::vector<ChannelMeterValues>& meters) {
    ChannelRowData data;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const ChannelState& channel = channels[i];
        static const ChannelMeterValues none;
        // A channel past the end of meters counts as having no published values; its own state is
        // still read.
        const ChannelMeterValues& published = i < meters.size() ? meters[i] : none;
        const bool holds = !channel.heldNotes.empty();
        data.hasProgramData |= channel.programChange.has_value();
        data.hasNoteData |= holds || channel.latestNoteName || channel.lastPlayedNoteName;
        data.hasVelocityData |= holds || channel.lastPlayedVelocity || channel.velocity;
        // Either source is enough: a published value or one in the channel's state sets the flag,
        // and once set no later channel clears it.
        data.meters.hasPitchBend |= published.pitchBend || channel.pitchBend;
        data.meters.hasPressure |= published.pressure || channel.pressure;
        for (std::int64_t number = 0; number < ControllerValues::controllerCount; ++number) {
            if (published.controllers.value(number)) data.controllersWithData.insert(number);
        }
        // Controllers come from both sources as well; the set keeps a number found in both, or in
        // several channels, once.
        for (const auto& [number, value] : channel.watchedCCValues) data.controllersWithData.insert(number);
    }
    return data;
}

std::vector<HorizontalDashboardLabelRow> HorizontalDashboardLabelRail::rowsFor(
    const ChannelRowData& data, const std::vector<MIDIControllerDefinition>& watched, WatchedCCLabelStyle style,
    const ChannelBoxMetrics& metrics) {
    const double w = metrics.size.width;
    const double h = metrics.size.height;
    const bool tiny = metrics.sizeClass() == ChannelBoxSizeClass::tiny;
    const auto grey = MIDIPalette::white30();
    std::vector<HorizontalDashboardLabelRow> rows;
    // The velocity row is there at every size; without data it only turns grey.
    rows.push_back({"velocity", "Attack Vel", std::nullopt, data.hasVelocityData ? MIDIPalette::green086() : grey});
    // Above a height of 250 the row stands even without data, in grey; from there down to 154 it
    // needs a pitch-bend value. At width 100 and not tiny, a height of 200 shows it only with
    // data, 260 in any case, and 150 never.
    const bool bend = w > 86.0 && !tiny && (h > 250.0 || (h > 154.0 && data.meters.hasPitchBend));
    if (bend) rows.push_back({"pitchBend", "Pitch Bend", std::nullopt, data.meters.hasPitchBend ? MIDIPalette::purple() : grey});
    // The second argument counts the rows already above: velocity alone, or velocity and pitch
    // bend.
    if (metrics.showsPressureRow(data.meters.hasPressure, bend ? 2 : 1)) {
        rows.push_back({"pressure", "Pressure", std::nullopt, data.meters.hasPressure ? MIDIPalette::pink() : grey});
    }
    for (const auto& controller : MIDIControllerDefinition::firstTenSorted(watched)) {
        const auto label = MIDIControllerDefinition::shortLabel(controller.number, style == WatchedCCLabelStyle::ccNumbersOnly);
        const bool has = data.controllersWithData.contains(controller.number);
        HorizontalDashboardLabelRow row{"cc-" + std::to_string(controller.number), label.code, std::nullopt,
                                        has ? MIDIPalette::controllerColor(controller.number) : grey};
        // With a name, the name becomes the title and the code moves to the trailing edge; without
        // one, the code stays as the only title.
        if (label.label) {
            row.title = std::string(*label.label);
            row.trailingTitle = label.code;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

HorizontalDashboardLabelRail::Model HorizontalDashboardLabelRail::model(double railWidth) const {
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    const auto layout = DashboardRailLayout::make(metrics, ids);
    const bool tiny = metrics.sizeClass() == ChannelBoxSizeClass::tiny;
    const double h = metrics.size.height;
    // A label whose row would stand past the strip's panel is left out, as the strips leave the row out.
    const double panelBottom = h - metrics.panel().panelVerticalPadding + 0.5;

    Model made;
    made.bounds = Rect(0.0f, 0.0f, f(railWidth), f(std::max(0.0, h)));
    const float right = f(railWidth - layout.trailingPadding);
    const auto& scales = metrics.responsiveMetrics;
    const double size = scales.scaledClamped(tiny ? 8.0 : 9.6, 13.5);
    const double fixedSize = scales.scaledClamped(9.6, 13.5);
    // Texts are collected here in paint order; those left without room are taken out again at the
    // end.
    const auto add = [&](const std::string& text, double fontSize, juce::Colour colour, Rect area) {
        made.texts.push_back(textLine(text, fontSize, FontWeight::bold, area, withOpacity(colour, 0.92), 1.0f,
                                      juce::Justification::centredRight));
    };
    // Uses the same one-unit limit as the removal of painted texts below, so a rail without room
    // for labels announces none.
    const auto read = [&](std::string text, Rect area) {
        if (area.getWidth() >= 1.0f) made.labels.push_back({std::move(text), area});
    };
    for (const auto& label : layout.labels) {
        // A rail narrower than its trailing padding makes right negative; the width is then held
        // at zero and the label drops out.
        const Rect area(0.0f, f(label.y), std::max(0.0f, right), f(label.height));
        if (label.id == "programs") {
            add("PCs", fixedSize, hasProgramData ? MIDIPalette::amber() : MIDIPalette::white30(), area);
            read("PCs", area);
        } else if (label.id == "notes") {
            add("Notes", scales.scaledClamped(layout.notesFontBase, 13.5),
                hasNoteData ? MIDIPalette::green100() : MIDIPalette::white30(), area);
            read("Notes", area);
        } else if (label.id == "events") {
            // Events is measured against the full height, with half a unit of tolerance, not
            // against the panel's bottom as the rows below are.
            if (label.y + label.height <= h + 0.5) {
                add("Events", fixedSize, MIDIPalette::white58(), area);
                read("Events", area);
            }
        } else if (label.y + label.height <= panelBottom) {
            // Any id other than the three above must be one that was passed to the layout, because
            // the row found is used without a check.
            const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id == label.id; });
            if (!row->trailingTitle) {
                add(row->title, size, row->accent, area);
                read(row->title, area);
                continue;
            }
            // Name and code are painted as two texts but read as one label over the whole area.
            read(row->title + " " + *row->trailingTitle, area);
            // The code keeps its width; the name gives way.
            add(*row->trailingTitle, size, row->accent, area);
            // This reference points into texts and is good only until the next add, which may
            // reallocate the vector; the last use of it is in that call's argument.
            auto& code = made.texts.back();
            const float codeWidth = std::min(code.naturalWidth(), area.getWidth());
            code.area = area.withLeft(area.getRight() - codeWidth);
            // With an area from 0 to 60, a code 25 wide and a font size of 9.6, the code takes 35
            // to 60, the gap is 5.28 and the name ends at 29.72.
            const float spacing = std::max(4.0f, 0.55f * f(size));
            add(row->title, size, row->accent, area.withRight(std::max(0.0f, code.area.getX() - spacing)));
        }
    }
    // A name squeezed out by its code goes here, while the combined label read out for it stays.
    std::erase_if(made.texts, [](const PaintedText& text) { return text.area.getWidth() < 1.0f; });
    return made;
}

void paintDashboardLabelRail(juce::Graphics& g, const HorizontalDashboardLabelRail::Model& rail) {
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(rail.bounds.getSmallestIntegerContainer());
    for (const auto& text : rail.texts) text.paint(g);
}

} // namespace torvane
