/*
 * Turns one channel's state and live meter values into a finished picture of its box: rectangles,
 * colours and texts that can be compared and drawn without asking the channel again. makeBox
 * stacks the sections from top to bottom with a running y, so each section's place depends on the
 * ones before it. The meter rows follow the order set by forEachRow, which both the full build and
 * the quicker showMeterValues go through, so a row's index means the same in both. A previous box
 * can lend its rows to a new one, and changedAreas compares two boxes to find what to repaint.
 */
#include "app/channels/ChannelBoxModel.h"

#include "app/channels/ChannelLooks.h"

#include <algorithm>

#include "model/MIDIEventText.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using SizeClass = ChannelBoxSizeClass;
using Rect = juce::Rectangle<float>;


// Places the header from right to left: the eye button and the dot each take their width off the
// trailing edge, and the label gets whatever remains. The order therefore decides who yields when
// the box is narrow, which is the label.
ChannelBoxModel::Header makeHeader(const ChannelViewInputs& in, const ChannelBoxMetrics& metrics, Rect bounds,
                                   bool inactive, bool recent, juce::Colour accent) {
    const auto panel = metrics.panel();
    const bool tiny = metrics.sizeClass() == SizeClass::tiny;
    const ResponsiveMetrics& scales = in.responsiveMetrics;
    ChannelBoxModel::Header header;
    header.bounds = bounds;
    float trailing = bounds.getRight();
    if (in.showsVisibilityToggle) {
        // The button is a square in the top right corner. The symbol is scaled on its own, so it
        // is capped at the button's side to keep it from growing out of it.
        const float side = f(panel.eyeButtonSize);
        header.eyeButton = Rect(trailing - side, bounds.getY(), side, side);
        header.eyeSymbolSize = std::min(side, f(scales.utilityScaled(panel.eyeIconSize)));
        header.eyeSymbol = in.isVisible ? "eye" : "eye.slash";
        header.eyeColour = in.isVisible ? MIDIPalette::white58() : withOpacity(MIDIPalette::crimson(), 0.72);
        header.eyeTooltip = in.isVisible ? "Hide this channel" : "Show this channel";
        trailing -= side + f(panel.headerSpacing);
    }
    // At a width of 66 or less the dot is dropped and trailing stays put, which leaves its space
    // to the label.
    if (metrics.size.width > 66.0) {
        const float diameter = f(panel.dotDiameter);
        header.dot = Rect(trailing - diameter, bounds.getY() + f(panel.dotTopPadding), diameter, diameter);
        // Recent activity wins over the inactive look: a box that is both gets 0.95, not 0.18.
        header.dotColour = withOpacity(accent, recent ? 0.95 : inactive ? 0.18 : 0.42);
        trailing -= diameter + f(panel.headerSpacing);
    }
    // In a very narrow box the trailing edge can pass the left edge, so the width stops at zero
    // instead of going negative.
    const float labelWidth = std::max(0.0f, trailing - bounds.getX());
    // An empty label counts as no label, so the box then shows its channel title and takes the
    // unnamed colours.
    const bool named = in.label && !in.label->empty();
    header.labelText = named ? *in.label : std::string();
    header.placeholder = channelTitle(in.channel.id);
    // A guitar label locks the name against editing, but an unnamed channel stays editable even
    // when the guitar flag is set.
    header.labelIsEditable = !named || !in.labelIsGuitar;
    juce::Colour labelColour;
    if (named && in.labelIsGuitar) {
        labelColour = withOpacity(MIDIPalette::green086(), inactive ? 0.4 : 0.92);
    } else if (named) {
        labelColour = inactive ? MIDIPalette::white30() : withOpacity(MIDIPalette::white92(), 0.78);
    } else {
        labelColour = inactive ? MIDIPalette::white30() : MIDIPalette::white92();
    }
    const auto labelFont = AppTypography::font(f(metrics.labelFontSize()), FontWeight::bold);
    // The area is one font line high. The channel number is placed from its bottom edge, so this
    // has to be set first.
    header.labelArea = Rect(bounds.getX(), bounds.getY(), labelWidth, labelFont.height());
    // A long name shrinks to 0.72 of its size before it is cut.
    header.label = textLine(named ? *in.label : header.placeholder, metrics.labelFontSize(), FontWeight::bold,
                            header.labelArea, labelColour, 0.72f);
    // An unnamed channel already shows its title as the label, so the number line is added for
    // named channels alone, where the name has taken the title's place.
    if (named && in.showChannelNumber) {
        const double size = scales.mediumScaled(tiny ? 8.0 : 10.0);
        const auto numberFont = AppTypography::font(f(size), FontWeight::semibold);
        const Rect area(bounds.getX(), header.labelArea.getBottom(), labelWidth, numberFont.height());
        header.channelNumber = textLine(header.placeholder, size, FontWeight::semibold, area,
                                    inactive ? MIDIPalette::white30() : MIDIPalette::white58());
    }
    return header;
}

ChannelBoxModel::ProgramRow makeProgramRow(const ChannelViewInputs& in, const ChannelBoxMetrics& metrics, Rect bounds,
                                           bool isIdle) {
    const auto panel = metrics.panel();
    const double contentWidth = metrics.contentWidth();
    // The chip takes 99.5% of the content width, is raised to its minimum where that is more, and
    // is never wider than the content. With a content width of 100 and a minimum of 40 it is 99.5;
    // with a minimum of 120 it is 100.
    const double chipWidth = std::min(contentWidth, std::max(panel.programChipMinWidth, 0.995 * contentWidth));
    ChannelBoxModel::ProgramRow row;
    row.bounds = bounds;
    row.chip = bounds.withSizeKeepingCentre(f(chipWidth), f(panel.programChipHeight));
    const auto& channel = in.channel;
    const bool hasProgram = channel.programChange.has_value();
    row.chipFill = juce::Colours::black.withAlpha(isIdle ? 0.08f : 0.18f);
    // The border has four strengths: a chip with a program stands out more than an empty one, and
    // idling dims either, from 0.56 to 0.28 and from 0.22 to 0.12.
    row.chipBorder = withOpacity(MIDIPalette::amber(), hasProgram ? (isIdle ? 0.28 : 0.56) : (isIdle ? 0.12 : 0.22));
    const double size = in.responsiveMetrics.scaledClamped(panel.programFontBase, 19.5);
    const Rect inner = row.chip.reduced(f(panel.programChipPadding), 0.0f);
    // Without a program change a single centred dash fills the chip, and the history is not looked
    // at.
    if (!hasProgram) {
        row.texts.push_back(textLine(in.showsDashboardRowLabels ? "PC \u2014" : "\u2014", size, FontWeight::bold, inner,
                                 withOpacity(MIDIPalette::white30(), isIdle ? 0.56 : 0.78), 0.82f,
                                 juce::Justification::centred));
        return row;
    }
    const std::string current = std::to_string(*channel.programChange);
    row.texts.push_back(textLine(in.showsDashboardRowLabels ? "PC " + current : current, size, FontWeight::bold, inner,
                             withOpacity(MIDIPalette::amber(), isIdle ? 0.66 : 0.96), 0.72f));
    // Entry 0 of the history is skipped because the current program is already the first text, and
    // at most two earlier ones follow. With a current program of 12 and a history of 12, 7, 3, 40
    // the chip reads 12, 7, 3. The texts share the same area until layOutSideBySide gives them
    // their own places.
    for (std::size_t i = 1; i < channel.programChangeHistory.size() && i <= 2; ++i) {
        row.texts.push_back(textLine("\u00b7 " + std::to_string(channel.programChangeHistory[i]), size,
                                 FontWeight::semibold, inner,
                                 withOpacity(MIDIPalette::white92(), isIdle ? 0.56 : 0.82), 0.7f));
    }
    // When they do not fit, the earlier programs give way first, the current one last.
    layOutSideBySide(row.texts, inner, f(panel.programItemSpacing), true);
    return row;
}

// The order of the tests matters: the placeholder is grey whatever else holds, a held note is
// green, and a note that is merely remembered is white. Idling lowers the opacity of the last two
// and leaves the placeholder as it is.
juce::Colour noteColour(const ChannelBoxModel::NoteHeading& heading, bool held, bool isIdle) {
    if (heading.isPlaceholder) return MIDIPalette::white30();
    if (held) return withOpacity(MIDIPalette::green100(), isIdle ? 0.62 : 1.0);
    return withOpacity(MIDIPalette::white92(), isIdle ? 0.66 : 1.0);
}

// One meter row of a box: what it shows and its value.
struct RowSpec {
    // The kind decides how the other fields are read: the controller pointer is set for a
    // controller row and null for the other three.
    enum class Kind { velocity, pitchBend, pressure, controller };
    Kind kind = Kind::velocity;
    // Points into the controllers of the plan being walked, so a RowSpec must not be kept longer
    // than the RowLooks it came from.
    const MIDIControllerDefinition* controller = nullptr;
    // Absent when there is no value to show; the row still gets its place.
    std::optional<std::int64_t> value;
};

// Calls `visit` with each row the looks plan, in order, while it returns true.
template <typename Visit>
void forEachRow(const ChannelBoxModel::RowLooks& looks, const ChannelViewInputs& in, const ChannelMeterValues& meters,
                std::optional<std::int64_t> velocity, Visit&& visit) {
    using Kind = RowSpec::Kind;
    const auto& plan = looks.plan;
    // The velocity row does not depend on the plan, so a visitor is called at least once. A
    // visitor that returns false ends the whole walk, not just its own row.
    if (!visit(RowSpec{Kind::velocity, nullptr, velocity})) return;
    // A live meter value goes before the one stored in the channel, which fills in when the meters
    // have none. Pressure works the same way, while controllers are read from the meters alone.
    if (plan.showPitchBend &&
        !visit(RowSpec{Kind::pitchBend, nullptr, meters.pitchBend ? meters.pitchBend : in.channel.pitchBend})) {
        return;
    }
    if (plan.showPressure &&
        !visit(RowSpec{Kind::pressure, nullptr, meters.pressure ? meters.pressure : in.channel.pressure})) {
        return;
    }
    for (const auto& controller : plan.controllers) {
        if (!visit(RowSpec{Kind::controller, &controller, meters.controllers.value(controller.number)})) return;
    }
}

// The id comes from the kind and, for a controller, from its number, not from the row's position,
// so it stays the same when rows above it come or go. Controller 7 gives cc-7.
std::string rowID(const RowSpec& spec) {
    switch (spec.kind) {
    case RowSpec::Kind::velocity: return "velocity";
    case RowSpec::Kind::pitchBend: return "pitchBend";
    case RowSpec::Kind::pressure: return "pressure";
    case RowSpec::Kind::controller: break;
    }
    return "cc-" + std::to_string(spec.controller->number);
}

// What makes a row's model, but for its title.
struct RowMaker {
    // Both references are borrowed, so a maker is meant to live only as long as the call that
    // builds it.
    const ChannelBoxModel::RowLooks& looks;
    const ChannelBoxMetrics& metrics;
    bool isIdle = false;

    // Serves velocity, pressure and continuous controllers. Any kind but the first two reads the
    // controller's number for its colour, so a pitch bend spec, whose controller is null, must not
    // come here.
    DashboardValueBarRow valueRow(const RowSpec& spec, std::string title) const {
        const auto accent = spec.kind == RowSpec::Kind::velocity ? MIDIPalette::green086()
                            : spec.kind == RowSpec::Kind::pressure
                                ? MIDIPalette::pink()
                                : MIDIPalette::controllerColor(spec.controller->number);
        return {std::move(title), spec.value, accent, isIdle, metrics, looks.showsLabels, {}, {}};
    }
    // Needs a spec with a controller; isSwitch is the test to make before calling it.
    DashboardSwitchRow switchRow(const RowSpec& spec, std::string title) const {
        return {std::move(title), spec.value, MIDIPalette::controllerColor(spec.controller->number), isIdle, metrics,
                looks.showsLabels};
    }
    PitchBendDashboardRow bendRow(const RowSpec& spec) const {
        return {spec.value, looks.bendSourceRange, looks.advancedBendScaling, looks.bendMeterRange, isIdle, metrics,
                looks.showsLabels};
    }
    // The null check comes first, so this can be asked of a row of any kind.
    bool isSwitch(const RowSpec& spec) const {
        return spec.controller && spec.controller->style == MIDIControllerDisplayStyle::switchValue;
    }

    // The value is stored beside the drawn row so that later updates can tell whether it changed
    // without looking into the row model. Only controller rows get a tooltip.
    ChannelBoxModel::DashboardRowItem make(const RowSpec& spec, juce::Rectangle<float> area) const {
        ChannelBoxModel::DashboardRowItem item{rowID(spec), {}, area, {}, spec.value};
        switch (spec.kind) {
        case RowSpec::Kind::velocity: item.row = valueRow(spec, "Attack Vel").model(); break;
        case RowSpec::Kind::pitchBend: item.row = bendRow(spec).model(); break;
        case RowSpec::Kind::pressure: item.row = valueRow(spec, "Pressure").model(); break;
        case RowSpec::Kind::controller: {
            auto title = controllerTitle(spec.controller->number, looks.labelStyle);
            if (isSwitch(spec)) {
                item.row = switchRow(spec, std::move(title)).model();
            } else {
                item.row = valueRow(spec, std::move(title)).model();
            }
            item.tooltip = controllerHelp(*spec.controller);
            break;
        }
        }
        return item;
    }

    // Turns a row made for one value of this row kind into the row made for `spec.value`.
    void showValue(const RowSpec& spec, ChannelBoxModel::DashboardRowItem& item) const {
        item.value = spec.value;
        if (auto* bar = std::get_if<DashboardValueBarRow::Model>(&item.row)) {
            valueRow(spec, {}).showValueIn(*bar);
        } else if (auto* pedal = std::get_if<DashboardSwitchRow::Model>(&item.row)) {
            switchRow(spec, {}).showValueIn(*pedal);
        } else {
            bendRow(spec).showValueIn(std::get<PitchBendDashboardRow::Model>(item.row));
        }
    }
};

// The meter rows under the note block of a section's inner area, the rows of `previous` (made for
// the same looks, metrics and activity) taken over.
std::vector<ChannelBoxModel::DashboardRowItem> makeRows(const ChannelViewInputs& in, const ChannelMeterValues& meters,
                                                        const ChannelBoxMetrics& metrics,
                                                        const ChannelBoxModel::RowLooks& looks,
                                                        std::optional<std::int64_t> velocity, Rect inner,
                                                        float panelBottom, bool isIdle,
                                                        const std::vector<ChannelBoxModel::DashboardRowItem>* previous) {
    const auto panel = metrics.panel();
    std::vector<ChannelBoxModel::DashboardRowItem> rows;
    // Three places for velocity, pitch bend and pressure, plus one for each controller, is the
    // most the walk can produce.
    rows.reserve(3 + looks.plan.controllers.size());
    const float rowHeight = f(metrics.dashboardRowHeight());
    const float spacing = f(panel.noteSectionSpacing);
    // The rows start below the block height given by the metrics, not below the text actually
    // placed there, so they do not jump when the heading or the summary of held notes appears.
    float rowY = inner.getY() + f(metrics.noteBlockHeight()) + spacing;
    const RowMaker maker{looks, metrics, isIdle};
    forEachRow(looks, in, meters, velocity, [&](const RowSpec& spec) {
        // A row that would stand past the panel's bottom is left out rather than cut through; the
        // label rail leaves out its label the same way.
        if (rowY + rowHeight > panelBottom + 0.5f) return false;
        const Rect area(inner.getX(), rowY, inner.getWidth(), rowHeight);
        // Rows made for the same looks, metrics and activity stand in the same order.
        const auto index = rows.size();
        // The earlier box may hold fewer rows, so the index is checked first. Rows are matched by
        // position rather than by id, which is valid only under the conditions makeBox checks
        // before it passes them.
        const auto* was = previous && index < previous->size() ? &(*previous)[index] : nullptr;
        if (was && was->area == area) {
            rows.push_back(*was);
            // The copy is changed, not the row in the previous box, and an unchanged value costs
            // no more than the copy.
            if (was->value != spec.value) maker.showValue(spec, rows.back());
        } else {
            rows.push_back(maker.make(spec, area));
        }
        rowY += rowHeight + spacing;
        return true;
    });
    return rows;
}

ChannelBoxModel::NoteSection makeNoteSection(const ChannelViewInputs& in, const ChannelMeterValues& meters,
                                             const ChannelBoxMetrics& metrics, const ChannelBoxModel::RowLooks& looks,
                                             Rect bounds, float panelBottom, bool isIdle,
                                             const std::vector<ChannelBoxModel::DashboardRowItem>* previousRows) {
    const auto panel = metrics.panel();
    const bool tiny = metrics.sizeClass() == SizeClass::tiny;
    const ResponsiveMetrics& scales = in.responsiveMetrics;
    const auto& channel = in.channel;
    ChannelBoxModel::NoteSection section;
    section.bounds = bounds;
    section.fill = juce::Colours::white.withAlpha(isIdle ? 0.018f : 0.04f);
    const Rect inner = bounds.reduced(f(panel.noteSectionHorizontalPadding), f(panel.noteSectionVerticalPadding));

    const auto heading = ChannelBox::noteHeading(channel);
    const bool held = !channel.heldNotes.empty();
    const juce::Colour colour = noteColour(heading, held, isIdle);
    const double headingSize = scales.scaledClamped(tiny ? 8.0 : 9.6, 13.0);
    const float headingHeight = AppTypography::font(f(headingSize), FontWeight::bold).height();
    float x = inner.getX();
    float y = inner.getY();
    // With row labels off the plain heading for a silent channel is left out, but Held and Recent
    // still show because they tell something about the note. The comparison depends on the exact
    // word noteHeading returns.
    const bool headingShown = in.showsDashboardRowLabels || heading.heading != "Note";
    if (headingShown) {
        // The text is first made without an area because its natural width is needed to size the
        // area; the width is then capped so that the heading stays inside the section.
        PaintedText text = textLine(heading.heading, headingSize, FontWeight::bold, {}, 
                                heading.isPlaceholder ? MIDIPalette::white30() : withOpacity(colour, 0.82));
        const float width = std::min(text.naturalWidth(), inner.getWidth());
        text.area = Rect(x, y, width, headingHeight);
        section.heading = text;
        x += width + 5.0f;
    }
    // The summary shares the heading's line, starting 5 pixels after it, so it needs a box wider
    // than 115 and higher than 170 besides the two held notes heldNotesSummary asks for.
    if (const auto summary = ChannelBox::heldNotesSummary(channel);
        summary && metrics.size.width > 115.0 && metrics.size.height > 170.0) {
        const double size = scales.scaledClamped(9.6, 13.0);
        section.heldSummary = textLine(*summary, size, FontWeight::semibold,
                                   Rect(x, y, std::max(0.0f, inner.getRight() - x), headingHeight),
                                   isIdle ? MIDIPalette::white30() : MIDIPalette::white58());
    }
    // The note moves down only if something stands on the line above it; otherwise it takes that
    // line's place.
    if (headingShown || section.heldSummary) y += headingHeight + (tiny ? 0.0f : 1.0f);
    const double noteSize = metrics.noteFontSize();
    const float noteHeight = f(std::max(noteSize + 2.0, panel.noteLineHeight));
    section.note = textLine(heading.noteText, noteSize, FontWeight::bold, Rect(inner.getX(), y, inner.getWidth(), noteHeight),
                        colour, 0.65f);

    section.rows = makeRows(in, meters, metrics, looks, heading.velocity, inner, panelBottom, isIdle, previousRows);
    return section;
}

ChannelBoxModel::EventList makeEventList(const ChannelViewInputs& in, const ChannelBoxMetrics& metrics, Rect bounds,
                                         bool isIdle) {
    const auto panel = metrics.panel();
    ChannelBoxModel::EventList list;
    list.bounds = bounds;
    list.fill = juce::Colours::black.withAlpha(isIdle ? 0.12f : 0.2f);
    list.border = withOpacity(MIDIPalette::green086(), isIdle ? 0.16 : 0.46);
    const int count = metrics.visibleEventCount(bounds.getHeight());
    // With no room for a line the frame is still returned, without events and without the
    // placeholder.
    if (count == 0) return list;
    const double size = in.responsiveMetrics.scaledClamped(9.8, 14.5);
    // A line is 5 higher than its font size but at least 13: a size of 9.8 gives 14.8, a size of 7
    // gives 13.
    const float lineHeight = f(std::max(13.0, size + 5.0));
    const Rect inner = bounds.reduced(f(panel.eventListHorizontalPadding), 4.0f);
    const auto textColour = isIdle ? MIDIPalette::white30() : MIDIPalette::white92();
    // The channel's events (channelEvents()) read in place, without copying the list.
    const auto shown = ChannelState::isChannelEvent;
    const auto& recent = in.channel.recentEvents;
    if (std::none_of(recent.begin(), recent.end(), shown)) {
        list.placeholder = textLine("No commands yet", size, FontWeight::semibold, inner.withHeight(lineHeight),
                                MIDIPalette::white30());
        return list;
    }
    const bool narrow = metrics.size.width < 148.0;
    float y = inner.getY();
    list.lines.reserve(std::min(recent.size(), static_cast<std::size_t>(count)));
    std::size_t i = 0;
    for (const MIDIEvent& event : recent) {
        if (!shown(event)) continue;
        // The count covers the channel's own events, as the others were skipped above. With room
        // for three, the fourth such event finds i at 3 and ends the loop before anything is added
        // for it.
        if (i++ == static_cast<std::size_t>(count)) break;
        const Rect row(inner.getX(), y, inner.getWidth(), lineHeight);
        ChannelBoxModel::EventLine eventLine;
        eventLine.marker = Rect(row.getX(), row.getCentreY() - f(panel.eventMarkerHeight) / 2.0f,
                                f(panel.eventMarkerWidth), f(panel.eventMarkerHeight));
        eventLine.markerColour = withOpacity(MIDIPalette::eventColor(event, false), isIdle ? 0.38 : 0.95);
        // Below a width of 148 note events switch to their shorter text; other events keep the
        // usual one at any width.
        const std::string text = narrow && event.isNoteEvent() ? compactNoteText(event)
                                                               : compactText(event, in.sourcePitchBendRange);
        const float textX = eventLine.marker.getRight() + 5.0f;
        eventLine.text = textLine(text, size, FontWeight::semibold, row.withLeft(textX), textColour);
        list.lines.push_back(std::move(eventLine));
        y += lineHeight + f(panel.eventRowSpacing);
    }
    return list;
}

// The plan's pitch-bend and pressure rows, without its controllers.
ChannelBoxModel::RowPlan valueRowsShown(const ChannelViewInputs& inputs, const ChannelMeterValues& meters,
                                        LayoutSize size) {
    const auto& channel = inputs.channel;
    // When the inputs carry flags they decide alone, even if the meters or the channel say
    // otherwise.
    const bool hasBend = inputs.rowDataFlags ? inputs.rowDataFlags->hasPitchBend
                                             : (meters.pitchBend || channel.pitchBend);
    const bool hasPressure = inputs.rowDataFlags ? inputs.rowDataFlags->hasPressure
                                                 : (meters.pressure || channel.pressure);
    ChannelBoxModel::RowPlan plan;
    // A row with bend data needs less height to earn its place. At a width of 100 and a height of
    // 200 it shows with data and stays out without it; a height of exactly 154 is still too low.
    plan.showPitchBend = size.width > 86.0 && size.height >= 118.0 && size.height > (hasBend ? 154.0 : 250.0);
    const ChannelBoxMetrics metrics{size, inputs.showChannelEventLists, inputs.responsiveMetrics};
    // The second argument counts the rows already above pressure: velocity alone, or velocity and
    // pitch bend. The bend decision therefore has to be made first.
    plan.showPressure = metrics.showsPressureRow(hasPressure, plan.showPitchBend ? 2 : 1);
    return plan;
}

} // namespace

namespace ChannelBox {

ChannelBoxModel::RowPlan dashboardRowPlan(const ChannelViewInputs& inputs, const ChannelMeterValues& meters,
                                          LayoutSize size) {
    auto plan = valueRowsShown(inputs, meters, size);
    plan.controllers = MIDIControllerDefinition::firstTenSorted(inputs.watchedControllers);
    return plan;
}

// Held notes go before remembered ones, and the front of the list is taken as the newest. For a
// recent note the velocity last played is preferred, with the channel's current one as the
// fallback. The placeholder has no velocity, which leaves the velocity row without a value.
ChannelBoxModel::NoteHeading noteHeading(const ChannelState& channel) {
    if (!channel.heldNotes.empty()) {
        const auto& newest = channel.heldNotes.front();
        return {"Held", noteName(newest.noteNumber), newest.velocity, false};
    }
    if (channel.lastPlayedNoteName || channel.latestNoteName) {
        return {"Recent", channel.displayNoteName(),
                channel.lastPlayedVelocity ? channel.lastPlayedVelocity : channel.velocity, false};
    }
    return {"Note", "\u2014", std::nullopt, true};
}

std::optional<std::string> heldNotesSummary(const ChannelState& channel) {
    const auto& held = channel.heldNotes;
    if (held.size() < 2) return std::nullopt;
    std::string summary = std::to_string(held.size()) + " held /";
    // Starts at 1 because the newest note is already shown large by the note section. With five
    // notes held the count says 5, yet only the second and third are named.
    for (std::size_t i = 1; i < held.size() && i <= 2; ++i) summary += " " + noteName(held[i].noteNumber);
    return summary;
}

namespace {

ChannelBoxModel makeBox(const ChannelViewInputs& in, const ChannelMeterValues& meters, LayoutSize size, WallTime now,
                        const ChannelBoxModel* previous) {
    ChannelBoxModel box;
    box.metrics = ChannelBoxMetrics{size, in.showChannelEventLists, in.responsiveMetrics};
    const auto& metrics = box.metrics;
    const auto panel = metrics.panel();
    const auto& channel = in.channel;
    const auto activity = ChannelActivity::of(channel, in.usesInactivePanelState, now);
    box.isIdle = activity.isIdle;
    box.inactive = activity.inactive;
    box.recent = activity.recent;
    const bool held = activity.holdsNotes;
    const juce::Colour accent = activity.accent;
    // Being hidden wins over being inactive, and the two do not multiply: a hidden, inactive box
    // has an opacity of 0.32.
    box.opacity = !in.isVisible ? 0.32f : box.inactive ? 0.58f : 1.0f;

    auto& surface = box.surface;
    // A negative size becomes zero, so the surface keeps a valid rectangle.
    surface.bounds = Rect(0.0f, 0.0f, f(std::max(0.0, size.width)), f(std::max(0.0, size.height)));
    surface.gradientStart = box.inactive ? MIDIPalette::dark067() : MIDIPalette::dark095();
    surface.gradientEnd = box.inactive ? MIDIPalette::dark043() : MIDIPalette::dark056();
    surface.glow = box.recent ? withOpacity(accent, ChannelActivity::glowOpacity(channel.activityIntensity))
                              : accent.withAlpha(0.0f);
    surface.borderWidth = box.recent ? 1.25f : 1.0f;
    // The border is a neutral white unless there was recent activity or a note is held. Both give
    // it the accent colour, at 0.62 for recent activity and 0.42 for a note held without it.
    surface.border = !box.recent && !held ? juce::Colours::white.withAlpha(box.inactive ? 0.08f : 0.14f)
                                          : withOpacity(accent, box.recent ? 0.62 : 0.42);

    const Rect content = surface.bounds.reduced(f(panel.panelHorizontalPadding), f(panel.panelVerticalPadding));
    const float spacing = f(panel.sectionSpacing);
    float y = content.getY();
    box.header = makeHeader(in, metrics, content.withY(y).withHeight(f(metrics.headerHeight())), box.inactive,
                            box.recent, accent);
    y += f(metrics.headerHeight()) + spacing;
    // Without a program row y stays where it is, so the note section moves up into that space.
    if (metrics.hasProgramRow()) {
        box.programRow = makeProgramRow(in, metrics, content.withY(y).withHeight(f(panel.programChipHeight)), box.isIdle);
        y += f(panel.programChipHeight) + spacing;
    }
    ChannelBoxModel::RowLooks looks{dashboardRowPlan(in, meters, size),
                                    in.showsDashboardRowLabels,
                                    in.watchedCCLabelStyle,
                                    in.sourcePitchBendRange,
                                    in.advancedPitchBendMeterScalingEnabled,
                                    in.pitchBendMeterDisplayRange};
    const auto& plan = looks.plan;
    // The leading 1 is the velocity row. With pitch bend, no pressure and three controllers this
    // gives 5. It counts the planned rows, including those makeRows may leave out for lack of
    // height.
    const int rowCount = 1 + (plan.showPitchBend ? 1 : 0) + (plan.showPressure ? 1 : 0) +
                         static_cast<int>(plan.controllers.size());
    const float sectionHeight = f(metrics.noteSectionHeight(rowCount));
    // All three must match before rows may be reused: they fix which rows there are, their order,
    // their places and their look, leaving the value as what can still differ. A new input that
    // affects how rows look belongs in RowLooks, or old rows would be carried over with the old
    // look.
    const bool keepsRows =
        previous && previous->metrics == metrics && previous->isIdle == box.isIdle && previous->rowLooks == looks;
    // The rows are limited by the bottom of the box's content, not by the section's own height.
    box.noteSection = makeNoteSection(in, meters, metrics, looks, content.withY(y).withHeight(sectionHeight),
                                      content.getBottom(), box.isIdle, keepsRows ? &previous->noteSection.rows : nullptr);
    y += sectionHeight + spacing;
    // The event list takes all the height that is left, and is absent if the note section has used
    // it up.
    if (metrics.hasEventList() && y < content.getBottom()) {
        box.eventList = makeEventList(in, metrics, content.withY(y).withBottom(std::max(y, content.getBottom())),
                                      box.isIdle);
    }
    // Moved last, because the row count and the note section read looks by reference up to here.
    box.rowLooks = std::move(looks);
    return box;
}

} // namespace

ChannelBoxModel model(const ChannelViewInputs& in, const ChannelMeterValues& meters, LayoutSize size, WallTime now) {
    return makeBox(in, meters, size, now, nullptr);
}

// The previous box is only read; rows that can be reused are copied out of it.
ChannelBoxModel model(const ChannelViewInputs& in, const ChannelMeterValues& meters, LayoutSize size, WallTime now,
                      const ChannelBoxModel& previous) {
    return makeBox(in, meters, size, now, &previous);
}

std::optional<std::vector<juce::Rectangle<int>>> showMeterValues(ChannelBoxModel& box, const ChannelViewInputs& inputs,
                                                                 const ChannelMeterValues& meters) {
    const auto& looks = box.rowLooks;
    const auto shown = valueRowsShown(inputs, meters, box.metrics.size);
    // This test runs before any row is touched, which is what leaves the box unchanged when
    // nothing is returned. The watched controllers are not compared, so a change to them calls for
    // a new box.
    if (shown.showPitchBend != looks.plan.showPitchBend || shown.showPressure != looks.plan.showPressure) {
        return std::nullopt;
    }
    // The same plan for the same box: the same rows at the same places, of which those whose
    // value changed take it.
    auto& rows = box.noteSection.rows;
    const RowMaker maker{looks, box.metrics, box.isIdle};
    std::vector<juce::Rectangle<int>> areas;
    std::size_t index = 0;
    forEachRow(looks, inputs, meters, noteHeading(inputs.channel).velocity, [&](const RowSpec& spec) {
        // The box may hold fewer rows than the plan when some did not fit, so the walk ends with
        // the last row present.
        if (index == rows.size()) return false;
        // The index moves on before the value is compared, so that unchanged rows keep the walk in
        // step with the specs.
        auto& row = rows[index++];
        if (row.value == spec.value) return true;
        // A copy from before the update shows whether the new value alters the drawing. If two
        // values give the same row model, the value is stored but no area is reported.
        const auto was = row.row;
        maker.showValue(spec, row);
        if (row.row != was) areas.push_back(row.area.getSmallestIntegerContainer().expanded(1));
        return true;
    });
    return areas;
}

std::vector<juce::Rectangle<int>> changedAreas(const ChannelBoxModel& before, const ChannelBoxModel& after) {
    // Rounds outwards to whole pixels and adds one on each side, to cover blurred edges. A span
    // from x 10.4 to 60.6 becomes 10 to 61, then 9 to 62.
    const auto area = [](juce::Rectangle<float> r) { return r.getSmallestIntegerContainer().expanded(1); };
    // A section that appears or disappears, or a note section of another size, shifts what lies
    // below it, so the whole surface is returned and the finer comparisons are skipped.
    if (before.metrics != after.metrics || before.surface != after.surface ||
        before.programRow.has_value() != after.programRow.has_value() ||
        before.eventList.has_value() != after.eventList.has_value() ||
        before.noteSection.bounds != after.noteSection.bounds) {
        return {after.surface.bounds.getSmallestIntegerContainer()};
    }
    std::vector<juce::Rectangle<int>> areas;
    if (before.header != after.header) areas.push_back(area(after.header.bounds));
    if (after.programRow && before.programRow != after.programRow) areas.push_back(area(after.programRow->bounds));
    if (after.eventList && before.eventList != after.eventList) areas.push_back(area(after.eventList->bounds));
    const auto& was = before.noteSection;
    const auto& now = after.noteSection;
    if (was == now) return areas;
    // The fill lies behind the note and all the rows, so a new fill needs the whole section.
    // Leaving here on unequal row counts also keeps the loop below within both lists.
    if (was.fill != now.fill || was.rows.size() != now.rows.size()) {
        areas.push_back(area(now.bounds));
        return areas;
    }
    // A new note repaints the block above the meters, not the meters under it.
    if (was.heading != now.heading || was.heldSummary != now.heldSummary || was.note != now.note) {
        // The block ends where the first row starts; without rows it is the whole section.
        areas.push_back(area(now.rows.empty() ? now.bounds : now.bounds.withBottom(now.rows.front().area.getY())));
    }
    for (std::size_t i = 0; i < now.rows.size(); ++i) {
        if (was.rows[i] != now.rows[i]) areas.push_back(area(now.rows[i].area));
    }
    return areas;
}

} // namespace ChannelBox
} // namespace torvane
