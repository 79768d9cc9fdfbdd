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
void paintColumnCardContent(juce::Graphics& g, const ColumnCardModel& card);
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
// A meter as a tile: title and value over a thin bar. A meter without an id is a blank tile.
void paintMeterTile(juce::Graphics& g, juce::Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation presentation);
void paintCardFrame(juce::Graphics& g, juce::Rectangle<float> card, const MonitorCardStyle& style, float cornerRadius);

} // namespace torvane
