/*
 * Computes the whole picture of the multi-channel monitor, texts, colours and rectangles, before
 * anything is painted. MultiChannelMonitorModel::make is the entry: by the chosen layout it builds
 * either one rowCard per channel or a rail of labels and one columnCard per channel. Both card
 * builders read the channel's state through MultiChannelMonitorInputs::state, cope with a null
 * one, and take their meters from meterSpecs. Cards are laid out from their own origin, which lets
 * make copy unchanged columns from an earlier model. Rail and columns add up their heights
 * separately, so a change to one must be made in the other.
 */
#include "audiounit/panels/MultiChannelMonitorModel.h"

#include "audiounit/panels/ShapePictures.h"

#include <algorithm>

#include "audiounit/panels/layout/MonitorChannelRules.h"
#include "audiounit/panels/layout/MonitorRollingEventLayout.h"
#include "model/MIDIEventText.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

namespace rules = monitor_channel;
using juce::Rectangle;
using Presentation = MultiChannelMonitorPresentation;

bool standalone(Presentation p) { return p == Presentation::standalone; }
double sized(Presentation p, double standaloneSize, double matrixSize) { return standalone(p) ? standaloneSize : matrixSize; }

// Texts side by side, centred in the area on one baseline; the first keeps its width, the later
// ones share what is left.
void placeCentred(std::vector<PaintedText>& texts, Rectangle<float> area, float spacing) {
    // Needs at least one text, as the size less one would wrap around for none; columnCard adds
    // the program text before it calls. For widths of 40, 3 and 30 with a spacing of 3 the total
    // is 79, so in an area of 100 the first starts at 10.5. In an area of 50 they start at the
    // left edge and the third is left with 1 point.
    float total = spacing * static_cast<float>(texts.size() - 1);
    for (const auto& text : texts) total += text.naturalWidth();
    float x = area.getX() + std::max(0.0f, (area.getWidth() - total) / 2.0f);
    for (auto& text : texts) {
        const float width = std::min(text.naturalWidth(), std::max(0.0f, area.getRight() - x));
        text.area = {x, area.getY(), width, area.getHeight()};
        x += width + spacing;
    }
}

PaintedDot activityDot(juce::Point<float> centre, float diameter, juce::Colour accent, bool fresh, double intensity,
                       double shadowOpacity, float shadowRadius) {
    PaintedDot dot;
    dot.centre = centre;
    dot.diameter = diameter;
    // While fresh the fill never drops below 0.42: an intensity of 0.5 would give 0.36 and is
    // raised, one of 1 gives 0.72. That keeps a fading dot clearly above the 0.16 of a resting
    // one.
    dot.fill = fresh ? withOpacity(accent, std::max(intensity * 0.72, 0.42)) : withOpacity(accent, 0.16);
    dot.shadow = fresh ? withOpacity(accent, shadowOpacity) : juce::Colours::transparentBlack;
    dot.shadowRadius = shadowRadius;
    return dot;
}

// Builds one column from top to bottom: header, program box, note box, meters, event list. The
// variable y carries the top edge of the next piece, so each piece has to add its own height and
// the spacing before the following one is placed.
ColumnCardModel columnCard(const MultiChannelMonitorInputs& in, std::int64_t channel, double channelWidth, double height,
                           double eventArea) {
    const auto p = in.presentation;
    const auto* state = in.state(channel);
    const auto accent = channelAccentColor(state);
    const bool fresh = rules::isFresh(state, in.visualNow);
    const double intensity = rules::intensity(state);
    const double pad = multi_channel::cardPadding;
    const double spacing = multi_channel::pieceSpacing;
    const double inner = multi_channel::columnInnerWidth(channelWidth);
    const double headerHeight = MultiChannelPresentationSizes::of(p).headerHeight;

    ColumnCardModel card;
    card.channel = channel;
    card.presentation = p;
    // Coordinates are relative to the card, not to the panel. The column's place among the others
    // does not enter the model, and make relies on this when it takes over a card as it is.
    card.card = {0.0f, 0.0f, f(channelWidth), f(height)};
    card.style = MonitorCardStyle::of(state, in.visualNow);
    const auto label = in.channelLabel ? in.channelLabel(channel) : std::nullopt;
    card.accessibilityText = rules::channelAccessibilityText(channel, label);

    // Header: "Ch. 3" and the dot, the name (or its room) below, the two lines centred in the header.
    const Rectangle<float> header(f(pad + 4), f(pad), f(inner - 8), f(headerHeight));
    const double titleSize = sized(p, 11.5, 12);
    const double nameSize = sized(p, 11, 11.5);
    const float titleHeight = AppTypography::font(f(titleSize), FontWeight::semibold).height();
    // Without a label a fixed height stands in for the name, so the title stays near where it
    // would be with one.
    const float nameHeight = label ? AppTypography::font(f(nameSize), FontWeight::semibold).height() : f(sized(p, 12, 13));
    const float top = header.getY() + (header.getHeight() - (titleHeight + 1.0f + nameHeight)) / 2.0f;
    // The 7 points held back are for the dot: it is 5 wide and ends at the header's right edge,
    // which leaves a gap of 2.
    card.title = textLine("Ch. " + std::to_string(channel), titleSize, FontWeight::semibold,
                          {header.getX(), top, header.getWidth() - 7.0f, titleHeight}, MIDIPalette::white92());
    // Shrinks the area to the text, never beyond the room beside the dot.
    card.title.area.setWidth(std::min(card.title.area.getWidth(), card.title.naturalWidth()));
    card.dot = activityDot({header.getRight() - 2.5f, top + titleHeight / 2.0f}, 5.0f, accent, fresh, intensity, 0.36, 3.0f);
    if (!fresh) card.dot.fill = withOpacity(accent, 0.16);
    if (label) {
        card.name = textLine(*label, nameSize, FontWeight::semibold, {header.getX(), top + titleHeight + 1.0f, header.getWidth(), nameHeight},
                             withOpacity(MIDIPalette::white92(), 0.96));
    }

    // Program-change box, as wide as the column's content.
    double y = pad + headerHeight + spacing;
    card.programBox = {f(pad), f(y), f(inner), f(multi_channel::programBoxHeight)};
    const bool hasProgram = state != nullptr && state->programChange.has_value();
    card.programBorder = hasProgram ? withOpacity(MIDIPalette::amber(), 0.54) : withOpacity(MIDIPalette::white13(), 0.7);
    // The area stays empty at first, since it depends on the widths of all the texts in the box;
    // placeCentred sets it once they are collected.
    card.programTexts.push_back(textLine(rules::programChangeText(state), sized(p, 10.5, 11), FontWeight::bold, {}, 
                                         hasProgram ? withOpacity(MIDIPalette::amber(), 0.96) : withOpacity(MIDIPalette::white30(), 0.78),
                                         0.88f));
    // The dot and the earlier programs are added together, so the separator never stands alone.
    if (const auto history = rules::earlierProgramsText(state, in.eventDisplayText)) {
        card.programTexts.push_back(
            textLine("\u00B7", sized(p, 9.5, 10), FontWeight::bold, {}, withOpacity(MIDIPalette::white92(), 0.62), 0.88f));
        card.programTexts.push_back(
            textLine(*history, sized(p, 9.5, 10), FontWeight::bold, {}, withOpacity(MIDIPalette::white92(), 0.78), 0.88f));
    }
    placeCentred(card.programTexts, card.programBox.reduced(5.0f, 0.0f), 3.0f);

    // Note box: the dot beside the badge over the note.
    y += multi_channel::programBoxHeight + spacing;
    // At least 40 points wide, even where the column's content is narrower than that.
    card.noteBox = {f(pad + 4), f(y), f(std::max(inner - 8, 40.0)), f(multi_channel::noteBoxHeight)};
    const bool active = rules::hasNoteInfo(state);
    const auto content = card.noteBox.reduced(5.0f, 5.0f);
    card.noteDot.centre = {content.getX() + 1.0f + 3.5f, content.getCentreY()};
    card.noteDot.diameter = 7.0f;
    // The activity sets the opacity within 0.18 and 1, so the dot of an active note stays visible
    // when the intensity reaches 0.
    card.noteDot.fill = active ? withOpacity(accent, std::clamp(state != nullptr ? state->activityIntensity : 0.18, 0.18, 1.0))
                               : juce::Colours::white.withAlpha(0.18f);
    card.noteDot.shadow = active ? withOpacity(accent, 0.32) : juce::Colours::transparentBlack;
    card.noteDot.shadowRadius = 3.0f;
    const double badgeSize = sized(p, 8.5, 9);
    const double noteSize = sized(p, 17.5, 18.5);
    const float badgeHeight = AppTypography::font(f(badgeSize), FontWeight::black).height();
    const float noteHeight = AppTypography::font(f(noteSize), FontWeight::black).height();
    // The text starts after an inset of 1, the dot's 7 and a gap of 5, 13 points into the content.
    // The dot's centre above uses the same inset plus its radius of 3.5.
    const float textX = content.getX() + 1.0f + 7.0f + 5.0f;
    const float textTop = content.getCentreY() - (badgeHeight + 1.0f + noteHeight) / 2.0f;
    card.badge = textLine(rules::noteBadgeText(state), badgeSize, FontWeight::black,
                          {textX, textTop, content.getRight() - textX, badgeHeight},
                          active ? withOpacity(accent, 0.86) : MIDIPalette::white30(), 0.9f);
    card.note = textLine(rules::noteNameText(state).value_or("--"), noteSize, active ? FontWeight::black : FontWeight::semibold,
                         {textX, textTop + badgeHeight + 1.0f, content.getRight() - textX, noteHeight},
                         active ? MIDIPalette::white92() : MIDIPalette::white30(), 0.82f);

    // Meters, then the event list.
    y += multi_channel::noteBoxHeight + spacing;
    // The list is a temporary that lives until the loop ends, so each meter can be moved out of it
    // rather than copied.
    for (auto& meter : meterSpecs(state, in.meters)) {
        card.meters.push_back({{f(pad), f(y), f(inner), f(multi_channel::meterRowHeight)}, std::move(meter)});
        y += multi_channel::meterRowHeight + spacing;
    }
    card.eventBox = {f(pad), f(y), f(inner), f(eventArea)};
    const double lineHeight = sized(p, 16, 17);
    // The spacing of 2 given here has to match the step of lineY below; otherwise the number of
    // lines would not fit the space they take.
    const int rows = MonitorRollingEventLayout{eventArea, lineHeight, 2.0}.visibleRowCount();
    const auto events = rules::visibleEvents(state, in.eventDisplayFilters);
    // Limited by whichever is smaller: with 5 events and room for 3 lines, only the first 3 are
    // laid out.
    const auto shown = std::min<std::size_t>(events.size(), static_cast<std::size_t>(rows));
    card.eventBorder = withOpacity(MIDIPalette::green086(), shown > 0 ? 0.2 : 0.08);
    const float lineWidth = f(std::max(inner - 10, 20.0));
    float lineY = card.eventBox.getY() + 5.0f;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto& event = events[i];
        // Notes use their own short text and bypass the display callback. For other events an
        // unset callback gives an empty text, and the line then shows only its mark.
        const auto text = event.isNoteEvent() ? compactNoteText(event) : (in.eventDisplayText ? in.eventDisplayText(event) : std::string());
        const Rectangle<float> line(card.eventBox.getX() + 5.0f, lineY, lineWidth, f(lineHeight));
        ChannelEventLine painted;
        painted.mark = {line.getX(), line.getCentreY() - 4.5f, 2.5f, 9.0f};
        painted.markColour = withOpacity(monitorEventAccentColor(event), 0.95);
        // The 6.5 points are the mark's 2.5 and a gap of 4.
        painted.text = textLine(text, sized(p, 8.7, 9.2), FontWeight::semibold, line.withTrimmedLeft(6.5f),
                                withOpacity(MIDIPalette::white92(), 0.86), 0.88f);
        card.events.push_back(std::move(painted));
        lineY += f(lineHeight) + 2.0f;
    }
    // The hint needs room for at least one line; in an event area too low for that, nothing is
    // written.
    if (rows > 0 && shown == 0) {
        card.emptyEvents = textLine("No Ch. " + std::to_string(channel) + " events yet", sized(p, 8.5, 9), FontWeight::semibold,
                                    {card.eventBox.getX() + 5.0f, card.eventBox.getY() + 5.0f, lineWidth, f(sized(p, 16, 17))},
                                    withOpacity(MIDIPalette::white58(), 0.42), 0.88f, juce::Justification::centred);
    }
    return card;
}

// A default spec without id, title or data, used to fill a place in the tile grid that has no
// meter.
MeterSpec blankTile() { return {}; }

// Builds one row from left to right: the identity cell, the two expression tiles, the controller
// grid. Only the identity cell scales its texts to the height; tile sizes come ready from the
// layout, which all rows of a panel share.
RowCardModel rowCard(const MultiChannelMonitorInputs& in, std::int64_t channel, const VerticalRowsLayout& v) {
    const auto p = in.presentation;
    const auto* state = in.state(channel);
    const auto accent = channelAccentColor(state);
    const bool fresh = rules::isFresh(state, in.visualNow);

    RowCardModel row;
    row.channel = channel;
    row.presentation = p;
    row.card = {0.0f, 0.0f, f(v.contentWidth), f(v.rowHeight)};
    row.style = MonitorCardStyle::of(state, in.visualNow);
    const auto label = in.channelLabel ? in.channelLabel(channel) : std::nullopt;
    row.accessibilityText = rules::channelAccessibilityText(channel, label);
    // Centres the cell in the height that remains between the upper and lower padding.
    const float cellY = f(VerticalRowsLayout::rowPaddingY + (v.rowHeight - 2 * VerticalRowsLayout::rowPaddingY - v.cellHeight) / 2.0);
    const float x0 = f(VerticalRowsLayout::rowPaddingX);

    // Identity cell: four lines, centred in the cell.
    row.identity = {x0, cellY, f(v.identityWidth), f(v.cellHeight)};
    const auto content = row.identity.reduced(5.0f, 4.0f);
    // The four lines need about 58 points; a low row (down to a 44-point cell) gets them smaller
    // rather than spilling them into the next row.
    const auto linesHeight = [&](double scale) {
        return AppTypography::font(f(sized(p, 10.5, 11.5) * scale), FontWeight::semibold).height() +
               AppTypography::font(f(sized(p, 17, 18) * scale), FontWeight::black).height() +
               AppTypography::font(f(sized(p, 9, 9.5) * scale), FontWeight::bold).height() + 4.0f + 3.0f * 2.0f;
    };
    // Compares the room for text with its height at full size, both without the fixed 10 points.
    // If the lines need 58 and the content is 46 high, the scale is 36/48 = 0.75. Spare room never
    // enlarges the text, and below 0.6 it shrinks no further.
    const double scale = std::clamp(static_cast<double>(content.getHeight() - 4.0f - 6.0f) / (linesHeight(1.0) - 10.0f), 0.6, 1.0);
    const double titleSize = sized(p, 10.5, 11.5) * scale;
    const double noteSize = sized(p, 17, 18) * scale;
    const double velocitySize = sized(p, 9, 9.5) * scale;
    const float titleHeight = AppTypography::font(f(titleSize), FontWeight::semibold).height();
    const float noteHeight = AppTypography::font(f(noteSize), FontWeight::black).height();
    const float velocityHeight = AppTypography::font(f(velocitySize), FontWeight::bold).height();
    const float total = linesHeight(scale);
    // If the lines are still too high at the smallest scale, they start at the top of the content
    // instead of above it.
    float y = content.getY() + std::max(0.0f, (content.getHeight() - total) / 2.0f);
    row.title = textLine("Ch. " + std::to_string(channel), titleSize, FontWeight::semibold, {content.getX(), y, 0.0f, titleHeight},
                         MIDIPalette::white92());
    // The width is known only after the text has its font; the name and the dot are then placed
    // from the title's right edge.
    row.title.area.setWidth(row.title.naturalWidth());
    float x = row.title.area.getRight() + 5.0f;
    if (label) {
        // Keeps back the dot's 4.5 points and the gap of 5 before it, so a long name cannot push
        // the dot out of the cell.
        const float room = std::max(0.0f, content.getRight() - x - 4.5f - 5.0f);
        row.name = textLine(*label, sized(p, 10, 10.5) * scale, FontWeight::semibold, {x, y, room, titleHeight},
                            withOpacity(MIDIPalette::white92(), 0.96));
        row.name->area.setWidth(std::min(room, row.name->naturalWidth()));
        x = row.name->area.getRight() + 5.0f;
    }
    // x is now 5 points past the name, or past the title if there is no label, so the dot always
    // follows the last text.
    row.dot = activityDot({x + 2.25f, y + titleHeight / 2.0f}, 4.5f, accent, fresh, rules::intensity(state), 0.32, 2.5f);
    y += titleHeight + 2.0f;
    const bool emphasis = rules::hasNoteInfo(state);
    const bool hasProgram = state != nullptr && state->programChange.has_value();
    row.program = textLine(rules::programChangeText(state), sized(p, 9.5, 10) * scale, FontWeight::bold, {},
                           hasProgram ? withOpacity(MIDIPalette::amber(), 0.96) : withOpacity(MIDIPalette::white30(), 0.78), 0.88f);
    // The program takes at most half the width. In a content of 100 it gets up to 50, and the note
    // on the same line keeps at least 46 after the gap of 4.
    const float programWidth = std::min(row.program.naturalWidth(), content.getWidth() / 2.0f);
    // Set against the right edge, with its bottom 2 points above that of the larger note text.
    row.program.area = {content.getRight() - programWidth, y + noteHeight - row.program.font.height() - 2.0f, programWidth,
                        row.program.font.height()};
    row.note = textLine(rules::noteNameText(state).value_or("--"), noteSize, emphasis ? FontWeight::black : FontWeight::semibold,
                        {content.getX(), y, content.getWidth() - programWidth - 4.0f, noteHeight},
                        emphasis ? MIDIPalette::white92() : MIDIPalette::white30(), 0.82f);
    y += noteHeight + 2.0f;
    const auto velocity = rules::shownVelocity(state);
    row.velocityText = textLine(velocity ? "Attack Vel " + std::to_string(*velocity) : "Attack Vel --", velocitySize, FontWeight::bold,
                                {content.getX(), y, content.getWidth(), velocityHeight},
                                velocity ? withOpacity(MIDIPalette::white58(), 0.95) : MIDIPalette::white30());
    y += velocityHeight + 2.0f;
    row.velocityBar = {content.getX(), y, content.getWidth(), 4.0f};
    // Without a velocity the fraction is left at its default; the bar's area is set either way.
    if (velocity) row.velocityFraction = static_cast<double>(*velocity) / 127.0;

    // Expression column and controller grid.
    const auto specs = meterSpecs(state, in.meters);
    const float half = f(v.halfHeight);
    const float tilesHeight = 2.0f * half + f(VerticalRowsLayout::tileSpacing);
    const float tilesY = cellY + (f(v.cellHeight) - tilesHeight) / 2.0f;
    const float expressionX = row.identity.getRight() + f(VerticalRowsLayout::pieceSpacing);
    auto expression = expressionMeterSpecs(specs);
    // Two tiles are added in any case, bend before pressure, so the grid's tiles start at index 2.
    for (std::size_t i = 0; i < 2; ++i) {
        row.tiles.push_back({{expressionX, tilesY + static_cast<float>(i) * (half + 3.0f), f(v.unit), half},
                             i < expression.size() ? expression[i] : blankTile()});
    }
    const float gridX = expressionX + f(v.unit) + f(VerticalRowsLayout::pieceSpacing);
    row.gridClip = {gridX, cellY, f(v.controllerAreaWidth), f(v.cellHeight)};
    const auto controllers = controllerMeterSpecs(specs);
    const auto sliced = meterRows<MeterSpec>(controllers, v.gridColumns);
    // Fills two full rows whatever the number of controllers, with blank tiles where the slices
    // end. With 4 columns a row card thus has 2 + 2 × 4 = 10 tiles, and the one at row r, column c
    // has the index 2 + 4r + c. Slices past the second are not shown.
    for (std::size_t r = 0; r < 2; ++r) {
        for (int c = 0; c < v.gridColumns; ++c) {
            const Rectangle<float> area(gridX + static_cast<float>(c) * (f(v.gridCellWidth) + 3.0f), tilesY + static_cast<float>(r) * (half + 3.0f),
                                        f(v.gridCellWidth), half);
            const bool has = r < sliced.size() && static_cast<std::size_t>(c) < sliced[r].size();
            row.tiles.push_back({area, has ? sliced[r][static_cast<std::size_t>(c)] : blankTile()});
        }
    }
    return row;
}

// The panel's layout area is its width less the padding; `make` and `scrolls` lay it out alike.
double layoutAreaWidth(double width) { return std::max(width - 2 * MultiChannelMonitorModel::padding, 0.0); }

VerticalRowsLayout verticalLayoutOf(const MultiChannelMonitorInputs& inputs, double areaWidth) {
    return VerticalRowsLayout::make(areaWidth, inputs.panelHeight, inputs.channelNumbers.size());
}

HorizontalColumnsLayout horizontalLayoutOf(const MultiChannelMonitorInputs& inputs, double areaWidth) {
    return HorizontalColumnsLayout::make(areaWidth, inputs.channelNumbers.size(), inputs.presentation, inputs.horizontalMetrics);
}

} // namespace

const ChannelState* MultiChannelMonitorInputs::state(std::int64_t channel) const {
    if (channelStates == nullptr) return nullptr;
    // The pointer leads into the caller's map and holds only while that entry exists. Null means
    // either no map or no entry, and the card builders treat both alike.
    const auto found = channelStates->find(channel);
    return found == channelStates->end() ? nullptr : &found->second;
}

void PaintedDot::paint(juce::Graphics& g, ShapePictures* shapes) const {
    if (diameter <= 0.0f) return;
    const auto ellipse = [&](Rectangle<float> area, juce::Colour colour) {
        // With a picture store the ellipses go through it; without one they are drawn directly.
        if (shapes) return shapes->fillEllipse(g, area, colour);
        g.setColour(colour);
        g.fillEllipse(area);
    };
    const auto circle = Rectangle<float>(diameter, diameter).withCentre(centre);
    if (shadowRadius > 0.0f && shadow.getAlpha() > 0) {
        // Drawn from the widest and faintest to the narrowest: a shadow radius of 3 gives rings 3,
        // 2 and 1 points out with 0.13, 0.2 and 0.4 of the shadow's opacity. As they overlap, the
        // shadow grows denser towards the dot, which is painted last and covers the middle.
        for (int i = 3; i >= 1; --i) {
            const float spread = shadowRadius * static_cast<float>(i) / 3.0f;
            ellipse(circle.expanded(spread), shadow.withMultipliedAlpha(0.4f / static_cast<float>(i)));
        }
    }
    ellipse(circle, fill);
}

std::vector<std::string> MultiChannelMonitorModel::railLabelTexts(const MultiChannelMonitorInputs& inputs) {
    // The order must be that of the pieces in columnCard, with meterSpecs deciding it for the
    // meters; a label is matched to its row by position alone.
    std::vector<std::string> labels{"PCs", "Notes", "Attack Vel", "Bend", "Pressure"};
    for (const auto& controller : inputs.meters.watchedControllers) {
        labels.push_back(inputs.meters.controllerLabel ? inputs.meters.controllerLabel(controller) : controller.displayName);
    }
    labels.push_back("Events");
    return labels;
}

// Answers from the layout alone, without building cards, and through the same helpers as make, so
// both agree for the same width.
bool MultiChannelMonitorModel::scrolls(const MultiChannelMonitorInputs& inputs, double width) {
    const double areaWidth = layoutAreaWidth(width);
    if (inputs.layout == MultiChannelMonitorLayout::vertical) return verticalLayoutOf(inputs, areaWidth).scrolls;
    return horizontalLayoutOf(inputs, areaWidth).scrolls;
}

MultiChannelMonitorModel MultiChannelMonitorModel::make(const MultiChannelMonitorInputs& inputs, double width, const Earlier* earlier) {
    MultiChannelMonitorModel model;
    model.layout = inputs.layout;
    model.areaHeight = inputs.panelHeight;
    model.cornerRadius = inputs.panelCornerRadius;
    const double areaWidth = layoutAreaWidth(width);
    model.title = textLine(inputs.title, 12, FontWeight::bold, {f(padding), f(padding), f(areaWidth), f(headerHeight)},
                           MIDIPalette::white58());
    const auto n = inputs.channelNumbers.size();
    if (inputs.layout == MultiChannelMonitorLayout::vertical) {
        model.vertical = verticalLayoutOf(inputs, areaWidth);
        for (const auto channel : inputs.channelNumbers) model.rows.push_back(rowCard(inputs, channel, model.vertical));
        // In the vertical layout the rail, the columns and the event area height keep their
        // defaults. Rows are built anew each time; the earlier model serves only the columns.
        return model;
    }
    const auto p = inputs.presentation;
    model.horizontal = horizontalLayoutOf(inputs, areaWidth);
    model.railWidth = model.horizontal.railWidth;
    model.eventAreaHeight = multi_channel::eventAreaHeight(inputs.panelHeight, inputs.meters.watchedControllers.size(), p);
    // The rail starts below the card's padding, so each label stands level with its row.
    const auto texts = railLabelTexts(inputs);
    const auto heights = multi_channel::railRowHeights(texts.size(), model.eventAreaHeight);
    // Starts at the header's lower edge, and the loop adds the spacing before each label, just as
    // columnCard does before each piece.
    double y = multi_channel::cardPadding + MultiChannelPresentationSizes::of(p).headerHeight;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        y += multi_channel::pieceSpacing;
        model.railLabels.push_back(textLine(texts[i], MultiChannelPresentationSizes::of(p).railLabelFontSize, FontWeight::bold,
                                            {0.0f, f(y), f(model.railWidth), f(heights[i])},
                                            withOpacity(MIDIPalette::white58(), 0.82), 1.0f, juce::Justification::centredRight));
        y += heights[i];
    }
    const Rectangle<float> cardBounds(0.0f, 0.0f, f(model.horizontal.channelWidth), f(inputs.panelHeight));
    // Earlier columns are of use only if they were laid out horizontally with the same event area
    // height, because that height is not compared card by card.
    const auto* before = earlier && earlier->model.layout == MultiChannelMonitorLayout::horizontal &&
                                 earlier->model.eventAreaHeight == model.eventAreaHeight
                             ? &earlier->model.columns
                             : nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        const auto channel = inputs.channelNumbers[i];
        // A card is copied only if the same channel stands at the same position with the same size
        // and presentation. These tests do not see the channel's state, label, meter settings or
        // event filters, nor the time that its style depends on, so cardUnchanged has to answer
        // for all of those. If it wrongly says true, the column goes on showing old content.
        if (before && i < before->size() && (*before)[i].channel == channel && (*before)[i].card == cardBounds && (*before)[i].presentation == p &&
            earlier->cardUnchanged(channel)) {
            model.columns.push_back((*before)[i]);
        } else {
            model.columns.push_back(columnCard(inputs, channel, model.horizontal.channelWidth, inputs.panelHeight, model.eventAreaHeight));
        }
    }
    return model;
}

} // namespace torvane
