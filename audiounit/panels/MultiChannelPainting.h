#pragma once

#include <juce_graphics/juce_graphics.h>

#include "audiounit/panels/MultiChannelMonitorModel.h"

namespace torvane {

// The pieces of the multi-channel panel, painted from their models. Cards paint in their own
// coordinates; their glow reaches outside the card by its radius.
void paintColumnCard(juce::Graphics& g, const ColumnCardModel& card);
// The layers of a column card, painted in this order: its glow and its body (fill and box
// backgrounds: what stays while the channel plays, which a component may keep as an image),
// then its border and the content over them.
void paintColumnCardGlow(juce::Graphics& g, const ColumnCardModel& card);
void paintColumnCardBody(juce::Graphics& g, const ColumnCardModel& card);
void paintColumnCardBorder(juce::Graphics& g, const ColumnCardModel& card);
// The parts of a column card's content that stay while its channel plays, among those within an
// area of the card: the program line, the meters' tracks and the meters without data, the note of
// an empty event list. A card may keep them in a picture of that area and paint the rest over it.
struct ColumnStillContent {
    std::vector<PaintedText> programTexts;                      // empty: not kept
    std::vector<std::pair<std::size_t, PlacedMeter>> meters;    // by index; a meter with data stands for its track
    std::optional<PaintedText> emptyEvents;

    bool empty() const { return programTexts.empty() && meters.empty() && !emptyEvents; }
    friend bool operator==(const ColumnStillContent&, const ColumnStillContent&) = default;
    static ColumnStillContent of(const ColumnCardModel& card, juce::Rectangle<float> area);
};
void paintColumnCardStillContent(juce::Graphics& g, const ColumnCardModel& card, const ColumnStillContent& still);
// The content, less the still parts `kept` names (a picture under it shows them); with `shapes`, the
// dots and the event lines' marks are blended from the pictures kept there.
void paintColumnCardContent(juce::Graphics& g, const ColumnCardModel& card, const ColumnStillContent* kept = nullptr,
                            ShapePictures* shapes = nullptr);
// What the body depends on.
struct ColumnBodyKey {
    juce::Rectangle<float> card;
    juce::Colour background;
    float opacity = 1.0f;
    juce::Rectangle<float> programBox;
    juce::Colour programBorder;
    juce::Rectangle<float> noteBox;
    juce::Rectangle<float> eventBox;
    juce::Colour eventBorder;
    float scale = 1.0f;

    friend bool operator==(const ColumnBodyKey&, const ColumnBodyKey&) = default;
    static ColumnBodyKey of(const ColumnCardModel& card, float scale);
};
void paintRowCard(juce::Graphics& g, const RowCardModel& row);
// A meter as a column's row: bend from the centre, a switch with its pill, or a plain bar.
void paintMeterRow(juce::Graphics& g, juce::Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation presentation);
// The track (with the bend's centre line), or what shows the value over it, or both; with `shapes`,
// the bars are blended from the pictures kept there.
enum class MeterRowParts { all, track, value };
void paintMeterRowParts(juce::Graphics& g, juce::Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation presentation,
                        MeterRowParts parts, ShapePictures* shapes = nullptr);
// A meter as a tile: title and value over a thin bar. A meter without an id is a blank tile.
void paintMeterTile(juce::Graphics& g, juce::Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation presentation);
void paintCardFrame(juce::Graphics& g, juce::Rectangle<float> card, const MonitorCardStyle& style, float cornerRadius);

} // namespace torvane
