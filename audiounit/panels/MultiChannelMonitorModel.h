#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "audiounit/engine/AUv3MonitorSettings.h"
#include "audiounit/engine/MonitorSnapshots.h"
#include "audiounit/panels/MeterSpecs.h"
#include "audiounit/panels/MonitorPanelLooks.h"
#include "audiounit/panels/layout/MultiChannelPanelLayout.h"
#include "ui/PaintedText.h"

namespace torvane {

class ShapePictures;

// What the multi-channel panel is built from: the channels, their states, the settings that
// matter here, the moment activity is judged against and the area's height.
struct MultiChannelMonitorInputs {
    std::string title;
    MultiChannelMonitorLayout layout = MultiChannelMonitorLayout::horizontal;
    std::vector<std::int64_t> channelNumbers;
    const std::map<std::int64_t, ChannelState>* channelStates = nullptr;
    MeterSettings meters;
    MonitorEventDisplayFilters eventDisplayFilters;
    WallTime visualNow;
    double panelHeight = 0.0;  // the layout area below the header
    double panelCornerRadius = 8.0;
    MultiChannelMonitorPresentation presentation = MultiChannelMonitorPresentation::matrixAU;
    std::optional<MultiChannelMonitorHorizontalMetrics> horizontalMetrics;
    std::function<std::optional<std::string>(std::int64_t)> channelLabel;
    std::function<std::string(const MIDIEvent&)> eventDisplayText;

    const ChannelState* state(std::int64_t channel) const;
};

// A filled circle with an optional soft shadow.
struct PaintedDot {
    juce::Point<float> centre;
    float diameter = 0.0f;
    juce::Colour fill;
    juce::Colour shadow;
    float shadowRadius = 0.0f;

    // With `shapes`, its circles are blended from the pictures kept there.
    void paint(juce::Graphics& g, ShapePictures* shapes = nullptr) const;
    friend bool operator==(const PaintedDot&, const PaintedDot&) = default;
};

// One line of a channel's event list.
struct ChannelEventLine {
    juce::Rectangle<float> mark;
    juce::Colour markColour;
    PaintedText text;
    friend bool operator==(const ChannelEventLine&, const ChannelEventLine&) = default;
};

// A meter where it stands.
struct PlacedMeter {
    juce::Rectangle<float> area;
    MeterSpec meter;
    friend bool operator==(const PlacedMeter&, const PlacedMeter&) = default;
};

// A channel's column in the horizontal layout, in the card's own coordinates.
struct ColumnCardModel {
    std::int64_t channel = 0;
    juce::Rectangle<float> card;
    MonitorCardStyle style;
    // Header.
    PaintedText title;
    PaintedDot dot;
    std::optional<PaintedText> name;
    std::string accessibilityText;
    // Program-change box.
    juce::Rectangle<float> programBox;
    juce::Colour programBorder;
    std::vector<PaintedText> programTexts;
    // Note box.
    juce::Rectangle<float> noteBox;
    PaintedDot noteDot;
    PaintedText badge;
    PaintedText note;
    // Meters and events.
    std::vector<PlacedMeter> meters;
    MultiChannelMonitorPresentation presentation = MultiChannelMonitorPresentation::matrixAU;
    juce::Rectangle<float> eventBox;
    juce::Colour eventBorder;
    std::vector<ChannelEventLine> events;
    std::optional<PaintedText> emptyEvents;

    friend bool operator==(const ColumnCardModel&, const ColumnCardModel&) = default;
};

// A channel's row in the vertical layout, in the card's own coordinates.
struct RowCardModel {
    std::int64_t channel = 0;
    juce::Rectangle<float> card;
    MonitorCardStyle style;
    // Identity cell.
    juce::Rectangle<float> identity;
    PaintedText title;
    std::optional<PaintedText> name;
    PaintedDot dot;
    PaintedText note;
    PaintedText program;
    PaintedText velocityText;
    juce::Rectangle<float> velocityBar;
    std::optional<double> velocityFraction;  // none: the track alone
    std::string accessibilityText;
    // Tiles: the expression column, then the controller grid; an empty meter id is a blank tile.
    std::vector<PlacedMeter> tiles;
    juce::Rectangle<float> gridClip;
    MultiChannelMonitorPresentation presentation = MultiChannelMonitorPresentation::matrixAU;

    friend bool operator==(const RowCardModel&, const RowCardModel&) = default;
};

// The whole panel for a width: the header, the rail and a card per channel.
struct MultiChannelMonitorModel {
    PaintedText title;
    MultiChannelMonitorLayout layout = MultiChannelMonitorLayout::horizontal;
    double areaHeight = 0.0;
    double cornerRadius = 8.0;
    HorizontalColumnsLayout horizontal;
    VerticalRowsLayout vertical;
    double eventAreaHeight = 0.0;
    std::vector<PaintedText> railLabels;  // in the rail's own coordinates
    double railWidth = 0.0;
    std::vector<ColumnCardModel> columns;
    std::vector<RowCardModel> rows;

    static constexpr double padding = 6.0;
    static constexpr double headerHeight = 16.0;
    static constexpr double headerSpacing = 6.0;
    static constexpr double cardCorner = 9.0;

    // A model made before from inputs that differ from the new ones, if at all, in channels' states
    // and looks only, and which channels' cards read as there (same state, same activity and
    // freshness): their column cards, where they stand as wide and high, are taken from it.
    struct Earlier {
        const MultiChannelMonitorModel& model;
        std::function<bool(std::int64_t)> cardUnchanged;
    };
    // `width` is the panel's; the layout area is it less the padding.
    static MultiChannelMonitorModel make(const MultiChannelMonitorInputs& inputs, double width, const Earlier* earlier = nullptr);
    // Whether the model `make` makes for these inputs and width scrolls, found from its layout alone.
    static bool scrolls(const MultiChannelMonitorInputs& inputs, double width);
    // "PCs", "Notes", the three expression meters, each watched controller, "Events".
    static std::vector<std::string> railLabelTexts(const MultiChannelMonitorInputs& inputs);
    // The panel's whole height for a layout area of `areaHeight`.
    static double panelHeightFor(double areaHeight) { return 2 * padding + headerHeight + headerSpacing + areaHeight; }
};

} // namespace torvane
