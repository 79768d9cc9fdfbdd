/*
 * Paints the dashboard's value, switch and pitch-bend rows, each split into a still layer (title,
 * track, centre line) and a moving one (fill and value). Each painter first has columnsOf divide
 * the area, then draws the layers asked for, the still one first because the fill lies over the
 * track. The stillPartOf overloads reduce a model to what its still layer needs, so the two sides
 * have to stay in step.
 */
#include "app/channels/DashboardRowPainting.h"

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/SmallFills.h"

namespace torvane {
namespace {

// The three columns of a row: title at the leading edge, value at the trailing edge, the bar
// between them, centred vertically in the row's height.
struct RowColumns {
    juce::Rectangle<float> title;
    juce::Rectangle<float> bar;
    juce::Rectangle<float> value;
};

// Cuts title and value off the two ends and leaves the rest to the bar. With a width of 200, a
// title of 50, a value of 40 and a spacing of 6, the title takes 0 to 50, the bar 56 to 154 and
// the value 160 to 200. Without a title its column stays empty and the bar starts at the left
// edge.
RowColumns columnsOf(const DashboardRowFrame& frame, juce::Rectangle<float> area) {
    auto row = area.withSizeKeepingCentre(area.getWidth(), static_cast<float>(frame.height));
    const auto spacing = static_cast<float>(frame.spacing);
    RowColumns columns;
    if (frame.showsTitle) {
        columns.title = row.removeFromLeft(static_cast<float>(frame.titleWidth));
        row.removeFromLeft(spacing);
    }
    columns.value = row.removeFromRight(static_cast<float>(frame.valueWidth));
    row.removeFromRight(spacing);
    columns.bar = row.withSizeKeepingCentre(std::max(0.0f, row.getWidth()), static_cast<float>(frame.barHeight));
    return columns;
}

void drawLine(juce::Graphics& g, const std::string& text, juce::Colour colour, double size, float minimumScale,
              juce::Rectangle<float> area, juce::Justification justification) {
    // A column squeezed to nothing draws no text.
    if (area.isEmpty()) return;
    const auto font = AppTypography::font(static_cast<float>(size), FontWeight::bold);
    g.setColour(colour);
    FittedLine::drawFitted(g, font, juce::String::fromUTF8(text.c_str()), area, justification, minimumScale);
}

void drawTitle(juce::Graphics& g, const DashboardRowFrame& frame, const std::string& title, juce::Colour colour,
               juce::Rectangle<float> area) {
    // Titles pass 1 as their minimum scale, where values use the one from their frame.
    if (frame.showsTitle) drawLine(g, title, colour, frame.titleFontSize, 1.0f, area, juce::Justification::centredLeft);
}

void drawCapsule(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour) {
    g.setColour(colour);
    // A radius of half the height rounds the ends fully: 3 for a bar 6 high.
    fillSmallRoundedRectangle(g, area, area.getHeight() / 2.0f);
}

// The fill of the bar, over its track.
void drawBarFill(juce::Graphics& g, const DashboardBar& bar, juce::Rectangle<float> area) {
    // Without a fraction there is no value to show, and the bare track remains.
    if (!bar.fraction) return;
    const auto width = static_cast<float>(bar.fillWidth(area.getWidth()));
    // Capped at the track's width, so that the fill cannot run into the value column.
    drawCapsule(g, area.withWidth(std::min(width, area.getWidth())), bar.fill);
}

// A layer that is neither still nor moving passes both tests, so a single call then paints the
// whole row.
bool still(DashboardRowLayer layer) { return layer != DashboardRowLayer::moving; }
bool moving(DashboardRowLayer layer) { return layer != DashboardRowLayer::still; }

} // namespace

void paintDashboardRow(juce::Graphics& g, const DashboardValueBarRow::Model& row, juce::Rectangle<float> area,
                       DashboardRowLayer layer) {
    const RowColumns columns = columnsOf(row.frame, area);
    if (still(layer)) {
        drawTitle(g, row.frame, row.title, row.titleColour, columns.title);
        drawCapsule(g, columns.bar, row.bar.track);
    }
    if (!moving(layer)) return;
    drawBarFill(g, row.bar, columns.bar);
    drawLine(g, row.valueText, row.valueColour, row.frame.valueFontSize, static_cast<float>(row.frame.valueMinimumScale),
             columns.value, juce::Justification::centredRight);
}

void paintDashboardRow(juce::Graphics& g, const DashboardSwitchRow::Model& row, juce::Rectangle<float> area,
                       DashboardRowLayer layer) {
    const RowColumns columns = columnsOf(row.frame, area);
    if (still(layer)) {
        drawTitle(g, row.frame, row.title, row.titleColour, columns.title);
        drawCapsule(g, columns.bar, row.bar.track);
    }
    if (!moving(layer)) return;
    drawBarFill(g, row.bar, columns.bar);
    // The pill is centred in the value column, and the text is fitted to the pill instead of the
    // column.
    const auto pill = columns.value.withSizeKeepingCentre(static_cast<float>(row.pillWidth), static_cast<float>(row.pillHeight));
    drawCapsule(g, pill, row.pillColour);
    drawLine(g, row.valueText, row.valueColour, row.frame.valueFontSize, static_cast<float>(row.frame.valueMinimumScale),
             pill, juce::Justification::centred);
}

void paintDashboardRow(juce::Graphics& g, const PitchBendDashboardRow::Model& row, juce::Rectangle<float> area,
                       DashboardRowLayer layer) {
    const RowColumns columns = columnsOf(row.frame, area);
    const auto bar = columns.bar;
    if (still(layer)) {
        drawTitle(g, row.frame, row.title, row.titleColour, columns.title);
        drawCapsule(g, bar, row.track);
        g.setColour(row.centreLine);
        // One unit wide, starting at the bar's middle: a bar from 56 to 154 has it from 105 to
        // 106. It belongs to the still layer, so a fill that reaches the middle covers it.
        g.fillRect(bar.withX(bar.getX() + bar.getWidth() / 2.0f).withWidth(1.0f));
    }
    if (!moving(layer)) return;
    if (row.hasFill) {
        // fillSpan is given only the bar's width, so its x counts from the bar's left edge and is
        // shifted by the bar's position here.
        const auto [x, width] = row.fillSpan(bar.getWidth());
        drawCapsule(g, bar.withX(bar.getX() + static_cast<float>(x)).withWidth(static_cast<float>(width)), row.fill);
    }
    drawLine(g, row.valueText, row.valueColour, row.frame.valueFontSize, static_cast<float>(row.frame.valueMinimumScale),
             columns.value, juce::Justification::centredRight);
}

namespace {

// The rows with a bar keep their frame, title and the bar's track still.
template <typename BarRowModel>
BarRowModel stillPartOfBarRow(const BarRowModel& row) {
    // Fields not copied keep their defaults, so rows that differ only in value text or fill give
    // the same still part. Whatever the still branch of paintDashboardRow reads must be copied
    // here, or it would be drawn with a default. The whole frame is needed, since the value's
    // width also decides where the track ends.
    BarRowModel still;
    still.frame = row.frame;
    still.title = row.title;
    still.titleColour = row.titleColour;
    still.bar.track = row.bar.track;
    return still;
}

} // namespace

DashboardValueBarRow::Model stillPartOf(const DashboardValueBarRow::Model& row) { return stillPartOfBarRow(row); }

DashboardSwitchRow::Model stillPartOf(const DashboardSwitchRow::Model& row) { return stillPartOfBarRow(row); }

// This model holds its track directly and has a centre line besides, so it cannot share the
// template above; the same rule about copying applies.
PitchBendDashboardRow::Model stillPartOf(const PitchBendDashboardRow::Model& row) {
    PitchBendDashboardRow::Model still;
    still.frame = row.frame;
    still.title = row.title;
    still.titleColour = row.titleColour;
    still.track = row.track;
    still.centreLine = row.centreLine;
    return still;
}

} // namespace torvane
