#pragma once

#include <juce_graphics/juce_graphics.h>

#include "audiounit/panels/MultiChannelMonitorModel.h"

namespace torvane {

// The pieces of the multi-channel panel, painted from their models. Cards paint in their own
// coordinates; their glow reaches outside the card by its radius.
void paintColumnCard(juce::Graphics& g, const ColumnCardModel& card);
// The two layers of a column card: what stays while the channel plays (frame, glow, box
// backgrounds), which a component may keep as an image, and the content drawn over it.
void paintColumnCardBackdrop(juce::Graphics& g, const ColumnCardModel& card);
void paintColumnCardContent(juce::Graphics& g, const ColumnCardModel& card);
// What the backdrop depends on.
struct ColumnBackdropKey {
    juce::Rectangle<float> card;
    MonitorCardStyle style;
    juce::Rectangle<float> programBox;
    juce::Colour programBorder;
    juce::Rectangle<float> noteBox;
    juce::Rectangle<float> eventBox;
    juce::Colour eventBorder;
    float scale = 1.0f;

    bool operator==(const ColumnBackdropKey& other) const;
    static ColumnBackdropKey of(const ColumnCardModel& card, float scale);
};
void paintRowCard(juce::Graphics& g, const RowCardModel& row);
// A meter as a column's row: bend from the centre, a switch with its pill, or a plain bar.
void paintMeterRow(juce::Graphics& g, juce::Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation presentation);
// A meter as a tile: title and value over a thin bar. A meter without an id is a blank tile.
void paintMeterTile(juce::Graphics& g, juce::Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation presentation);
void paintCardFrame(juce::Graphics& g, juce::Rectangle<float> card, const MonitorCardStyle& style, float cornerRadius);

} // namespace torvane
