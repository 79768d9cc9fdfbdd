/*
 * Lays out one channel's row as ready-to-paint rectangles, texts and colours. model() works left
 * to right: it stacks the header, note, attack velocity and bar in a left column, then gives the
 * remaining width to a grid of two rows of six cells. cells() decides what each slot shows and
 * layOutCell() turns that into geometry and colour. For new meter values alone, showMeterValues()
 * redoes just the cells inside the frames model() already set, so model() must have run first. All
 * sizes come from ChannelStackRowMetrics, whose size class picks between three sets of numbers.
 */
#include "app/channels/ChannelStackRowModel.h"

#include <algorithm>
#include <cmath>

#include "app/channels/ChannelLooks.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using Rect = juce::Rectangle<float>;
using Kind = StackMonitorCellStyle::Kind;

// Each row holds one fixed reading plus five controllers, so this must stay one more than
// controllersPerRow. The five gaps in cellWidth() also assume six cells.
constexpr std::size_t cellsPerRow = 6;
constexpr std::size_t controllersPerRow = 5;
// A long channel name shrinks this far before it is cut.
constexpr float nameMinimumScale = 0.72f;


float ascentOf(const PaintedText& text) { return text.font.font().getAscent(); }

// Puts the text's line box so that its baseline is at `baseline`, drawn from the top.
void sitOnBaseline(PaintedText& text, float baseline) {
    // The x and width are kept, so horizontal placement has to be finished before this runs. With
    // a baseline of 30 and an ascent of 12 the box starts at 18.
    const float height = text.font.height();
    text.area = text.area.withY(baseline - ascentOf(text)).withHeight(height);
    text.justification = juce::Justification::topLeft;
}

// A value from the meters wins over the one stored in the channel, and "--" stands when neither
// exists. The cell can have data and still read "--" if semitones() yields nothing for the range.
StackMonitorCellData pitchBendCell(const ChannelViewInputs& in, const ChannelMeterValues& meters) {
    const auto bend = meters.pitchBend ? meters.pitchBend : in.channel.pitchBend;
    std::string value = "--";
    // With a range of no bends, any present bend reads "PB 0", whatever its raw value.
    if (bend && in.sourcePitchBendRange == PitchBendDisplayRange::noBends) {
        value = "PB 0";
    } else if (const auto semis = semitones(bend, in.sourcePitchBendRange)) {
        value = semitoneText(*semis);
    }
    return {"pitchBend", "Pitch Bend", value, MIDIPalette::purple(),
            meterFraction(bend, in.sourcePitchBendRange, in.advancedPitchBendMeterScalingEnabled,
                          in.pitchBendMeterDisplayRange),
            {Kind::bipolar}, bend.has_value(), "Pitch Bend"};
}

// Takes the meter value first and the channel's stored pressure second. A pressure of 64 fills 64
// / 127, about 0.50; with neither value the cell keeps "--", no fill and the dim look.
StackMonitorCellData pressureCell(const ChannelViewInputs& in, const ChannelMeterValues& meters) {
    const auto pressure = meters.pressure ? meters.pressure : in.channel.pressure;
    StackMonitorCellData cell{"pressure", "Pressure", "--", MIDIPalette::pink(), std::nullopt, {Kind::unipolar},
                              false, "Channel Pressure"};
    if (pressure) {
        cell.value = std::to_string(*pressure);
        cell.fill = static_cast<double>(*pressure) / 127.0;
        cell.hasData = true;
    }
    return cell;
}

// Unlike pitch bend and pressure, a controller has no fallback to the channel state: without a
// meter value it shows "--".
StackMonitorCellData controllerCell(const MIDIControllerDefinition& controller, const ChannelViewInputs& in,
                                    const ChannelMeterValues& meters) {
    const auto value = meters.controllers.value(controller.number);
    StackMonitorCellData cell;
    cell.id = "cc-" + std::to_string(controller.number);
    cell.title = controllerTitle(controller.number, in.watchedCCLabelStyle);
    cell.value = ChannelStackRow::watchedCCValueText(controller.number, value);
    cell.accent = MIDIPalette::controllerColor(controller.number);
    if (value) cell.fill = static_cast<double>(*value) / 127.0;
    cell.hasData = value.has_value();
    // A switch counts as on from 64, the same threshold watchedCCValueText() uses for its text, so
    // the two must change together. The fill stays proportional, so a switch at 64 reads "On" with
    // its bar about half full.
    cell.style = MIDIControllerDefinition::isSwitchController(controller.number)
                     ? StackMonitorCellStyle{Kind::switchValue, value.value_or(0) >= 64}
                     : StackMonitorCellStyle{Kind::unipolar};
    cell.help = controllerHelp(controller);
    return cell;
}

// The slot index goes into the id so that several empty cells in one row stay distinct. Having no
// data also leaves the cell without a bar.
StackMonitorCellData emptyCell(std::size_t index) {
    return {"empty-" + std::to_string(index), "", "", juce::Colours::white.withAlpha(0.34f), std::nullopt,
            {Kind::unipolar}, false, "Unused monitor slot"};
}

// Both model() and showMeterValues() build cells here, which lets the latter compare old and new
// cells with ==. Any input that affects a cell's look should therefore come in through these
// arguments.
ChannelStackRowModel::Cell layOutCell(const StackMonitorCellData& data, const ChannelStackRowMetrics& metrics,
                                      Rect frame, bool inactive) {
    ChannelStackRowModel::Cell cell;
    cell.data = data;
    cell.frame = frame;
    const bool has = data.hasData;
    cell.background = withOpacity(data.accent, has ? (inactive ? 0.075 : 0.12) : (inactive ? 0.024 : 0.044));
    cell.outline = withOpacity(data.accent, has ? (inactive ? 0.18 : 0.28) : (inactive ? 0.08 : 0.12));

    const double size = metrics.cellFontSize();
    const float lineHeight = AppTypography::font(f(size), FontWeight::bold).height();
    const float spacing = metrics.sizeClass() == ChannelStackRowMetrics::SizeClass::wide ? 5.0f : 4.0f;
    const float meterHeight = f(metrics.meterHeight());
    const Rect inner = frame.reduced(f(metrics.cellHorizontalPadding()), f(metrics.cellVerticalPadding()));
    // Centres the text line, gap and meter as one group. With an inner height of 25, a line of 13,
    // a gap of 4 and a meter of 5, the group starts 1.5 down. If it is taller than the cell's
    // inner area, it spills equally above and below.
    const float top = inner.getY() + (inner.getHeight() - (lineHeight + spacing + meterHeight)) / 2.0f;
    const Rect line(inner.getX(), top, inner.getWidth(), lineHeight);

    const auto titleColour = has ? withOpacity(data.accent, inactive ? 0.76 : 1.0)
                                 : withOpacity(MIDIPalette::white30(), inactive ? 0.82 : 1.0);
    const auto valueColour = has ? withOpacity(MIDIPalette::white92(), inactive ? 0.78 : 0.97)
                                 : withOpacity(MIDIPalette::white30(), inactive ? 0.82 : 1.0);
    // The value is first made across the whole line so that its natural width can be measured,
    // then its area is narrowed to that width at the right edge.
    cell.value = textLine(data.value, size, FontWeight::bold, line, valueColour, 0.86f,
                          juce::Justification::centredRight);
    const float valueWidth = std::min(cell.value.naturalWidth(), line.getWidth());
    cell.value.area = line.withLeft(line.getRight() - valueWidth);
    cell.title = textLine(data.title, size, FontWeight::bold, line.withRight(std::max(line.getX(), line.getRight() - valueWidth - 5.0f)),
                          titleColour);

    const float width = inner.getWidth();
    cell.track = Rect(inner.getX(), line.getBottom() + spacing, width, meterHeight);
    cell.trackColour = juce::Colours::white.withAlpha(inactive ? 0.075f : 0.115f);
    // A missing fill counts as 0, and out-of-range fills are held to the track.
    const double position = std::clamp(data.fill.value_or(0.0), -1.0, 1.0);
    const auto capsule = [&](double x, double barWidth) {
        return Rect(cell.track.getX() + f(x), cell.track.getY(), f(std::min<double>(barWidth, width)), meterHeight);
    };
    switch (data.style.kind) {
    case Kind::unipolar:
    case Kind::switchValue:
        if (has) {
            // A minimum width keeps small values visible and zero distinguishable. On a track 80
            // wide, a fill of 0 draws 2, 1 / 127 draws 4 instead of 0.6, and a full value draws
            // 80.
            const double barWidth = std::max(position == 0.0 ? 2.0 : 4.0, width * std::max(position, 0.0));
            cell.bar = capsule(0.0, barWidth);
            cell.barColour = data.style.kind == Kind::unipolar
                                 ? withOpacity(data.accent, inactive ? 0.58 : 0.88)
                                 : withOpacity(data.accent, data.style.isOn ? (inactive ? 0.62 : 0.92) : (inactive ? 0.2 : 0.3));
        }
        break;
    case Kind::bipolar: {
        const double half = width / 2.0;
        cell.centreLine = Rect(cell.track.getX() + f(half), cell.track.getY(), 1.0f, meterHeight);
        cell.centreLineColour = juce::Colours::white.withAlpha(inactive ? 0.22f : 0.32f);
        // At exact centre there is no bar, only the centre line. On a track 80 wide, a position of
        // -0.5 gives a bar from 20 to 40, and -0.01 is widened to 3, from 37 to 40.
        if (has && position != 0.0) {
            const double barWidth = std::min(half, std::max(3.0, std::abs(position) * half));
            // Below the centre the bar ends at the centre line, whatever its minimum width.
            cell.bar = capsule(position > 0.0 ? half : half - barWidth, barWidth);
            cell.barColour = withOpacity(data.accent, inactive ? 0.58 : 0.88);
        }
        break;
    }
    }
    return cell;
}

} // namespace

ChannelStackRowMetrics::SizeClass ChannelStackRowMetrics::sizeClass() const {
    // Height is tested first, so a row 91 high is compact however wide it is. The negated
    // comparisons also send NaN sizes to compact, since every comparison with NaN is false.
    if (!(size.height >= 92.0) || !(size.width >= 1.0) || !(size.height >= 1.0)) return SizeClass::compact;
    return size.width < 820.0 ? SizeClass::narrow : SizeClass::wide;
}

double ChannelStackRowMetrics::byClass(double compact, double narrow, double wide) const {
    switch (sizeClass()) {
    case SizeClass::compact: return compact;
    case SizeClass::narrow: return narrow;
    case SizeClass::wide: return wide;
    }
    // Not reached for the three classes above, but the function needs a return on every path.
    return narrow;
}

// Takes 15.5% of the width left after three paddings: the two outer edges and the one between
// column and cells. Unscaled, a row 1200 by 110 gives 0.155 * (1200 - 36) = 180.4, between the
// floor of 152 and the cap of 194. At 100 high the cap drops to 176 and wins. Since the cap is
// applied last, it also beats the floor.
double ChannelStackRowMetrics::leftColumnWidth() const {
    const double w = std::max(size.width, 1.0);
    const double h = std::max(size.height, 1.0);
    const double width = std::max(responsiveMetrics.mediumScaled(byClass(138, 138, 152)),
                                  0.155 * std::max(1.0, w - 3.0 * horizontalPadding()));
    const double cap = responsiveMetrics.mediumScaled(h > 104.0 && w > 1040.0 ? 194.0 : 176.0);
    return std::min(width, cap);
}

double ChannelStackRowMetrics::innerHeight() const {
    return std::max(1.0, std::max(size.height, 1.0) - 2.0 * verticalPadding());
}

double ChannelStackRowMetrics::cellWidth(double blockWidth) const {
    // A block of 640 with a spacing of 8 gives (640 - 40) / 6 = 100. The floor of 1 keeps the
    // width positive when the block is narrower than its gaps.
    return std::max(1.0, (blockWidth - 5.0 * cellSpacing()) / static_cast<double>(cellsPerRow));
}

double ChannelStackRowMetrics::cellHeight() const {
    // Half the inner height less the row gap, held between 22 and the class limit. A row 92 high
    // and under 820 wide has (82 - 5) / 2 = 38.5, cut to 29. A row 50 high has 17.5, raised to 22,
    // so its two cell rows need 49 of an inner 40 and overflow.
    return std::min(byClass(29, 29, 33), std::max(22.0, (innerHeight() - cellRowSpacing()) * 0.5));
}

double ChannelStackRowMetrics::meterHeight() const {
    // A cell of 29 gives 5.2, cut to 5 in the smaller classes; a cell of 22 gives 3.96, raised to
    // 4.
    return std::min(byClass(5, 5, 6), std::max(4.0, cellHeight() * 0.18));
}

namespace ChannelStackRow {

std::string watchedCCValueText(std::int64_t number, std::optional<std::int64_t> value) {
    if (!value) return "--";
    if (MIDIControllerDefinition::isSwitchController(number)) return *value >= 64 ? "On" : "Off";
    return std::to_string(*value);
}

std::optional<std::int64_t> attackVelocity(const ChannelState& channel) {
    if (!channel.heldNotes.empty()) return channel.heldNotes.front().velocity;
    return channel.lastPlayedVelocity ? channel.lastPlayedVelocity : channel.velocity;
}

// Slot positions are fixed so that a cell's index gives its place in the grid. With seven
// controllers, slot 0 is pitch bend, 1 to 5 are controllers, 6 is pressure, 7 and 8 are
// controllers and 9 to 11 are empty.
std::vector<StackMonitorCellData> cells(const ChannelViewInputs& in, const ChannelMeterValues& meters) {
    const auto controllers = MIDIControllerDefinition::firstTenSorted(in.watchedControllers);
    std::vector<StackMonitorCellData> list;
    list.reserve(2 * cellsPerRow);
    const auto fillTo = [&](std::size_t count) {
        while (list.size() < count) list.push_back(emptyCell(list.size()));
    };
    list.push_back(pitchBendCell(in, meters));
    for (std::size_t i = 0; i < controllers.size() && i < controllersPerRow; ++i) {
        list.push_back(controllerCell(controllers[i], in, meters));
    }
    // Padding here, before pressure is added, keeps pressure at slot 6, the start of the second
    // row, even with fewer than five controllers.
    fillTo(cellsPerRow);
    list.push_back(pressureCell(in, meters));
    for (std::size_t i = controllersPerRow; i < controllers.size(); ++i) {
        list.push_back(controllerCell(controllers[i], in, meters));
    }
    fillTo(2 * cellsPerRow);
    return list;
}

ChannelStackRowModel model(const ChannelViewInputs& in, const ChannelMeterValues& meters, LayoutSize size,
                           WallTime now, bool nameIsEditing) {
    ChannelStackRowModel row;
    row.metrics = ChannelStackRowMetrics{size, in.responsiveMetrics};
    const auto& metrics = row.metrics;
    const auto& channel = in.channel;
    const auto activity = ChannelActivity::of(channel, in.usesInactivePanelState, now);
    row.isIdle = activity.isIdle;
    row.inactive = activity.inactive;
    row.recent = activity.recent;
    const bool inactive = row.inactive;
    // Being hidden outranks being inactive, so a hidden row is at 0.34 in either case.
    row.opacity = !in.isVisible ? 0.34f : inactive ? 0.82f : 1.0f;

    row.bounds = Rect(0.0f, 0.0f, f(std::max(0.0, size.width)), f(std::max(0.0, size.height)));
    row.gradientStart = inactive ? MIDIPalette::dark067() : MIDIPalette::dark095();
    row.gradientEnd = inactive ? MIDIPalette::dark043() : MIDIPalette::dark056();
    row.glow = row.recent ? withOpacity(activity.accent, ChannelActivity::glowOpacity(channel.activityIntensity))
                          : activity.accent.withAlpha(0.0f);
    row.outlineWidth = row.recent ? 1.25f : 1.0f;
    // The neutral white outline needs both no held notes and no recent activity. Held notes alone
    // bring the accent at 0.42, and recent activity raises it to 0.62.
    row.outline = !activity.holdsNotes && !row.recent ? juce::Colours::white.withAlpha(inactive ? 0.10f : 0.16f)
                                                      : withOpacity(activity.accent, row.recent ? 0.62 : 0.42);

    const float padding = f(metrics.horizontalPadding());
    const float leftWidth = f(metrics.leftColumnWidth());
    const float innerHeight = f(metrics.innerHeight());
    const float innerTop = f(metrics.verticalPadding());

    // The left column: header, note line, attack velocity and its bar, centred as a whole.
    const float spacing = f(metrics.columnSpacing());
    const float nameHeight = AppTypography::font(f(metrics.nameFontSize()), FontWeight::bold).height();
    const float noteHeight = AppTypography::font(f(metrics.noteFontSize()), FontWeight::heavy).height();
    const float attackHeight = AppTypography::font(f(metrics.attackFontSize()), FontWeight::bold).height();
    const float barHeight = f(metrics.velocityBarHeight());
    const float contentHeight = nameHeight + noteHeight + attackHeight + barHeight + 3.0f * spacing;
    row.leftColumn = Rect(padding, innerTop, leftWidth, innerHeight);
    float y = innerTop + (innerHeight - contentHeight) / 2.0f;
    const float x = padding;

    // An empty label is treated like an absent one.
    const bool named = in.label && !in.label->empty();
    row.labelText = named ? *in.label : std::string();
    row.placeholder = channelTitle(channel.id);
    // Only a guitar label that is actually present locks the name; an unnamed channel stays
    // editable.
    row.labelIsEditable = !named || !in.labelIsGuitar;
    const Rect headerLine(x, y, leftWidth, nameHeight);
    // The placeholder is the channel title itself, so no separator or second title follows it.
    // labelText stays empty, which tells the drawn placeholder apart from a real name.
    if (!named) {
        row.labelArea = headerLine;
        row.label = textLine(row.placeholder, metrics.nameFontSize(), FontWeight::bold, headerLine,
                             withOpacity(MIDIPalette::white92(), inactive ? 0.66 : 1.0), nameMinimumScale);
    } else {
        const auto labelColour = in.labelIsGuitar ? withOpacity(MIDIPalette::green086(), inactive ? 0.68 : 0.94)
                                                  : withOpacity(MIDIPalette::white92(), inactive ? 0.62 : 0.86);
        row.label = textLine(*in.label, metrics.nameFontSize(), FontWeight::bold, headerLine, labelColour, nameMinimumScale);
        const auto smallColour = inactive ? MIDIPalette::white30() : MIDIPalette::white58();
        auto separator = textLine("\u00b7", metrics.separatorFontSize(), FontWeight::semibold, headerLine, smallColour);
        auto title = textLine(row.placeholder, metrics.separatorFontSize(), FontWeight::semibold, headerLine, smallColour);
        // The name gives way; the separator and the channel keep their widths.
        const float headerSpacing = f(metrics.headerSpacing());
        const float fixed = separator.naturalWidth() + title.naturalWidth() + 2.0f * headerSpacing;
        const float room = std::max(0.0f, leftWidth - fixed);
        // In a column of 150 with 50 taken by the fixed parts, the room is 100: a name 70 wide
        // keeps 70, and one 130 wide is held to 100. While editing, the whole 100 is used whatever
        // the name's length.
        const float labelWidth = nameIsEditing ? room : std::clamp(row.label.naturalWidth(), 0.0f, room);
        row.labelArea = headerLine.withWidth(labelWidth);
        row.label.area = row.labelArea;
        const float baseline = headerLine.getY() + ascentOf(row.label);
        separator.area = headerLine.withX(row.labelArea.getRight() + headerSpacing).withWidth(separator.naturalWidth());
        title.area = headerLine.withX(separator.area.getRight() + headerSpacing)
                         .withRight(std::max(separator.area.getRight() + headerSpacing, headerLine.getRight()));
        // The smaller texts share the name's baseline rather than its top. This comes after their
        // areas are set, because it keeps their x and width.
        sitOnBaseline(separator, baseline);
        sitOnBaseline(title, baseline);
        row.separator = separator;
        row.channelTitle = title;
    }
    y += nameHeight + spacing;

    // This affects only the note's colour; the text itself comes from displayNoteName().
    const bool hasNote = channel.latestNoteName || channel.lastPlayedNoteName || !channel.heldNotes.empty();
    const float noteWidth = std::min(leftWidth, f(metrics.noteNameWidth()));
    row.note = textLine(channel.displayNoteName(), metrics.noteFontSize(), FontWeight::heavy,
                        Rect(x, y, noteWidth, noteHeight),
                        hasNote ? withOpacity(MIDIPalette::white92(), inactive ? 0.7 : 0.98) : MIDIPalette::white30(),
                        0.86f);
    const float baseline = y + ascentOf(row.note);
    const Rect programArea(x + noteWidth, y, std::max(1.0f, leftWidth - noteWidth), noteHeight);
    const double programSize = metrics.programFontSize();
    if (!channel.programChange) {
        row.programTexts.push_back(textLine("PC \u2014", programSize, FontWeight::bold, programArea,
                                            withOpacity(MIDIPalette::white30(), inactive ? 0.56 : 0.78), 0.82f));
    } else {
        row.programTexts.push_back(textLine("PC " + std::to_string(*channel.programChange), programSize, FontWeight::bold,
                                            programArea, withOpacity(MIDIPalette::amber(), inactive ? 0.66 : 0.96), 0.72f));
        const auto& history = channel.programChangeHistory;
        // Entry 0 of the history is skipped and at most two more are shown, the second dimmer.
        // Program 5 with a history of 5, 9, 12, 3 reads "PC 5", then 9 and 12.
        for (std::size_t i = 1; i < history.size() && i <= 2; ++i) {
            const double opacity = i == 1 ? (inactive ? 0.56 : 0.82) : (inactive ? 0.42 : 0.62);
            row.programTexts.push_back(textLine("\u00b7 " + std::to_string(history[i]), programSize,
                                                FontWeight::semibold, programArea,
                                                withOpacity(MIDIPalette::white92(), opacity), 0.68f));
        }
    }
    // Until this call the texts all share programArea. They are spread out first and then dropped
    // onto the note's baseline, which changes only their vertical placement.
    layOutSideBySide(row.programTexts, programArea, f(metrics.programSpacing()), false);
    for (auto& text : row.programTexts) sitOnBaseline(text, baseline);
    y += noteHeight + spacing;

    const auto velocity = ChannelStackRow::attackVelocity(channel);
    row.attackVelocity = textLine(velocity ? "Attack Vel " + std::to_string(*velocity) : "Attack Vel --",
                                  metrics.attackFontSize(), FontWeight::bold, Rect(x, y, leftWidth, attackHeight),
                                  velocity ? withOpacity(MIDIPalette::white58(), inactive ? 0.7 : 0.95)
                                           : MIDIPalette::white30(),
                                  0.82f);
    y += attackHeight + spacing;
    row.velocityTrack = Rect(x, y, leftWidth, barHeight);
    row.velocityTrackColour = juce::Colours::white.withAlpha(inactive ? 0.075f : 0.115f);
    if (velocity) {
        // As in the cells, a velocity of 0 keeps a sliver of 2 and other small ones get 4. In a
        // column of 150, a velocity of 64 gives 75.6.
        const float width = std::max(*velocity == 0 ? 2.0f : 4.0f, leftWidth * f(static_cast<double>(*velocity) / 127.0));
        row.velocityBar = row.velocityTrack.withWidth(std::min(width, leftWidth));
        row.velocityBarColour = withOpacity(MIDIPalette::green086(), inactive ? 0.54 : 0.86);
    }

    // The cell block: two rows of six, centred in the row's inner height.
    const float blockX = padding + leftWidth + padding;
    // The block runs from the padding after the column to the right padding. For a row 1000 wide
    // with a padding of 12 and a column of 152 it starts at 176 and is 812 wide. In a very narrow
    // row the width stops at 0.
    row.cellBlock = Rect(blockX, innerTop, std::max(0.0f, row.bounds.getWidth() - padding - blockX), innerHeight);
    const float cellWidth = f(metrics.cellWidth(row.cellBlock.getWidth()));
    const float cellHeight = f(metrics.cellHeight());
    const float rowSpacing = f(metrics.cellRowSpacing());
    const float cellSpacing = f(metrics.cellSpacing());
    const float blockTop = innerTop + (innerHeight - (2.0f * cellHeight + rowSpacing)) / 2.0f;
    const auto data = ChannelStackRow::cells(in, meters);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Slot 8, for example, lands in column 2 of the second row.
        const auto column = static_cast<float>(i % cellsPerRow);
        const auto line = static_cast<float>(i / cellsPerRow);
        const Rect frame(blockX + column * (cellWidth + cellSpacing), blockTop + line * (cellHeight + rowSpacing),
                         cellWidth, cellHeight);
        row.cells.push_back(layOutCell(data[i], metrics, frame, inactive));
    }
    return row;
}

// Reuses the row's stored metrics, frames and inactive flag and touches nothing but its cells. A
// change of size, name, notes or activity therefore needs a fresh model() call.
std::vector<juce::Rectangle<int>> showMeterValues(ChannelStackRowModel& row, const ChannelViewInputs& inputs,
                                                  const ChannelMeterValues& meters) {
    const auto data = cells(inputs, meters);
    std::vector<juce::Rectangle<int>> areas;
    for (std::size_t i = 0; i < data.size() && i < row.cells.size(); ++i) {
        auto cell = layOutCell(data[i], row.metrics, row.cells[i].frame, row.inactive);
        // Compares the whole laid-out cell, so a new value that leaves text, bar and colours alike
        // costs no repaint.
        if (cell == row.cells[i]) continue;
        areas.push_back(cell.frame.getSmallestIntegerContainer().expanded(1));
        // Storing the new cell makes it the basis for the next comparison. The area is taken
        // above, before the cell is moved from.
        row.cells[i] = std::move(cell);
    }
    return areas;
}

} // namespace ChannelStackRow
} // namespace torvane
