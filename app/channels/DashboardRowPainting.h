#pragma once

#include <juce_graphics/juce_graphics.h>

#include "app/channels/DashboardRows.h"

namespace torvane {

// Paint a dashboard row's model into its area (the row is centred in it vertically), without a
// component: the channel box paints its rows itself.
void paintDashboardRow(juce::Graphics& g, const DashboardValueBarRow::Model& row, juce::Rectangle<float> area);
void paintDashboardRow(juce::Graphics& g, const DashboardSwitchRow::Model& row, juce::Rectangle<float> area);
void paintDashboardRow(juce::Graphics& g, const PitchBendDashboardRow::Model& row, juce::Rectangle<float> area);

} // namespace torvane
