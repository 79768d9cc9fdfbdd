#pragma once

#include <juce_graphics/juce_graphics.h>

#include "app/channels/DashboardRows.h"

namespace torvane {

// What of a row is painted: all of it, the part that stays while its value changes (the title, the
// track and the centre line), or the value drawn over that part. Each part is painted as the whole
// row paints it, so the still part with the moving part over it is the whole row.
enum class DashboardRowLayer { all, still, moving };

// Paint a dashboard row's model into its area (the row is centred in it vertically), without a
// component: the channel box paints its rows itself.
void paintDashboardRow(juce::Graphics& g, const DashboardValueBarRow::Model& row, juce::Rectangle<float> area,
                       DashboardRowLayer layer = DashboardRowLayer::all);
void paintDashboardRow(juce::Graphics& g, const DashboardSwitchRow::Model& row, juce::Rectangle<float> area,
                       DashboardRowLayer layer = DashboardRowLayer::all);
void paintDashboardRow(juce::Graphics& g, const PitchBendDashboardRow::Model& row, juce::Rectangle<float> area,
                       DashboardRowLayer layer = DashboardRowLayer::all);

// The row with only what its still part paints, the rest left at its defaults.
DashboardValueBarRow::Model stillPartOf(const DashboardValueBarRow::Model& row);
DashboardSwitchRow::Model stillPartOf(const DashboardSwitchRow::Model& row);
PitchBendDashboardRow::Model stillPartOf(const PitchBendDashboardRow::Model& row);

} // namespace torvane
