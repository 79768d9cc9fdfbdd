#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>

#include "app/content/MonitoringStatus.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The status pill of the MIDI input button: a capsule with a dot, the caption and the connector
// symbol, its colours, glow and shadows breathing with the pulse phase p and flaring with the
// empty-input boost b.
struct MonitoringStatusView {
    MonitoringStatus status;
    std::string title;
    double pulsePhase = 0;
    double width = 0;
    bool showsMenuIndicator = true;
    bool emphasizesEmptyInput = false;
    double emptyInputAttentionBoost = 0;
    ResponsiveMetrics responsiveMetrics;

    enum class Look { attention, idle, monitoring, alert };

    // Every colour and size the pill is drawn with, from its fields.
    struct Appearance {
        Look look;
        bool strong;
        juce::Colour base;
        juce::Colour accent;
        double fillOpacity;
        double outlineOpacity;
        double glowOpacity;
        double glowBlur;
        double nearShadowOpacity;
        double nearShadowRadius;
        double farShadowOpacity;
        double farShadowRadius;
        double dotOpacity;
        juce::Colour caption;
        juce::Colour connector;
        friend bool operator==(const Appearance&, const Appearance&) = default;
    };
    Appearance appearance() const;

    double height() const { return responsiveMetrics.mediumScaled(28); }
    // Paints the pill centred in the area.
    void paint(juce::Graphics& g, juce::Rectangle<float> area) const;

    friend bool operator==(const MonitoringStatusView&, const MonitoringStatusView&) = default;
};

} // namespace torvane
