/*
 * Turns the pill's fields into a set of colours, opacities and radii, then draws the pill from
 * that set. appearance() first picks a look, then works out each value as a straight line in the
 * pulse phase p, with the boost b added for the attention look. paint() asks for it once per call
 * and draws from back to front: shadow rings, fill, outline, inner glow, dot, symbol and caption.
 * Neither method changes the pill, so a new phase or boost has to be set before painting.
 */
#include "app/toolbar/MonitoringStatusView.h"

#include <algorithm>

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

using Kind = MonitoringStatus::Kind;


// Scales the alpha the colour already has rather than replacing it. The clamp lets callers pass
// sums that overshoot: 1.2 counts as 1.
juce::Colour at(juce::Colour colour, double opacity) {
    return colour.withMultipliedAlpha(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
}

} // namespace

MonitoringStatusView::Appearance MonitoringStatusView::appearance() const {
    const double p = pulsePhase;
    const double b = emptyInputAttentionBoost;
    Appearance a{};
    // Taken from the status alone, before the look is chosen, so in the attention look it still
    // decides the dot's opacity.
    a.strong = status.kind == Kind::waiting || status.kind == Kind::standby;
    if (emphasizesEmptyInput) {
        a.look = Look::attention;
        a.base = a.accent = juce::Colours::white;
    } else if (status.kind == Kind::idle) {
        a.look = Look::idle;
        a.base = a.accent = MIDIPalette::grey();
    } else if (status.kind == Kind::monitoring) {
        a.look = Look::monitoring;
        a.base = a.accent = MIDIPalette::green086();
    } else {
        // Waiting and standby end up here with every other kind not named above. The base
        // brightens with the pulse, from (0.58, 0.10, 0.10) at p = 0 to (0.85, 0.16, 0.14) at p =
        // 1, while the accent stays fixed.
        a.look = Look::alert;
        a.base = juce::Colour::fromFloatRGBA(f(0.27 * p + 0.58), f(0.06 * p + 0.1), f(0.04 * p + 0.1), 1.0f);
        a.accent = MIDIPalette::red();
    }
    // The boost comes on top of the pulse, so the opacities need ceilings: at p = b = 1 the
    // outline's sum is 1.20 and is cut to 1.0. The radii have none, and the near one reaches 8 +
    // 12 + 9 = 29.
    if (a.look == Look::attention) {
        a.fillOpacity = std::min(0.065 * p + 0.095 + 0.1 * b, 0.3);
        a.outlineOpacity = std::min(0.38 * p + 0.46 + 0.36 * b, 1.0);
        a.glowOpacity = std::min(0.31 * p + 0.23 + 0.34 * b, 0.95);
        a.nearShadowOpacity = std::min(0.29 * p + 0.26 + 0.32 * b, 0.78);
        a.nearShadowRadius = 8 * p + 12 + 9 * b;
        a.farShadowOpacity = std::min(0.17 * p + 0.12 + 0.2 * b, 0.42);
        a.farShadowRadius = 9 * p + 18 + 11 * b;
    } else if (a.strong) {
        a.fillOpacity = 0.08 * p + 0.13;
        a.outlineOpacity = 0.3 * p + 0.34;
        a.glowOpacity = 0.24 * p + 0.1;
        a.nearShadowOpacity = 0.38 * p + 0.24;
        a.nearShadowRadius = 5 * p + 10;
        a.farShadowOpacity = 0.18 * p + 0.09;
        a.farShadowRadius = 6 * p + 18;
    } else {
        a.fillOpacity = 0.04 * p + 0.08;
        a.outlineOpacity = 0.18 * p + 0.3;
        a.glowOpacity = 0.18 * p + 0.12;
        a.nearShadowOpacity = 0.28 * p + 0.22;
        a.nearShadowRadius = 4 * p + 8;
        a.farShadowOpacity = 0.16 * p + 0.08;
        a.farShadowRadius = 5 * p + 13;
    }
    a.glowBlur = 1.4 * p + 1;
    a.dotOpacity = a.strong ? 0.3 * p + 0.68 : 0.35 * p + 0.62;
    if (a.look == Look::attention) {
        a.caption = at(juce::Colours::white, std::min(0.06 * p + 0.94 + 0.12 * b, 1.0));
        a.connector = at(juce::Colours::white, 0.9);
    } else {
        // A strong status writes its caption in the steady accent, the others in the base colour.
        a.caption = a.strong ? at(a.accent, 0.18 * p + 0.74) : at(a.base, 0.12 * p + 0.88);
        a.connector = at(a.base, 0.86);
    }
    return a;
}

void MonitoringStatusView::paint(juce::Graphics& g, juce::Rectangle<float> area) const {
    const auto a = appearance();
    const auto& m = responsiveMetrics;
    // The capsule takes its size from the fields, not from the area, which only gives the centre.
    const auto pill = area.withSizeKeepingCentre(f(width), f(height()));
    const float radius = pill.getHeight() / 2.0f;
    juce::Path capsule;
    capsule.addRoundedRectangle(pill, radius);

    // The two shadows, in the accent, without offset: cast by what the pill draws, which is mostly
    // its outline (the fill is faint), so they glow around the capsule rather than flood it. The
    // pill repaints with every pulse step, so each glow is a few widening rings fading outward, not
    // a blur (a blur of this size costs milliseconds in the software renderer).
    const auto glowRings = [&](double opacity, double reach) {
        // Rings step outward by a tenth of the reach but are a fifth of it thick, so neighbours
        // overlap by half and leave no gaps. Fade runs 1, 0.8, 0.6, 0.4, 0.2 and is squared, which
        // leaves the last ring 4% of the first one's strength. A reach of 10 ends 6 outside the
        // capsule.
        constexpr int rings = 5;
        for (int k = 1; k <= rings; ++k) {
            const float spread = f(reach) * static_cast<float>(k) / rings;
            const float fade = 1.0f - static_cast<float>(k - 1) / rings;
            g.setColour(at(a.accent, opacity * 0.32 * fade * fade));
            const auto ring = pill.expanded(spread * 0.5f);
            g.drawRoundedRectangle(ring, ring.getHeight() / 2.0f, f(reach) / rings);
        }
    };
    glowRings(a.farShadowOpacity, a.farShadowRadius * 0.6);
    glowRings(a.nearShadowOpacity, a.nearShadowRadius * 0.5);
    g.setColour(at(a.base, a.fillOpacity));
    g.fillPath(capsule);
    g.setColour(at(a.base, a.outlineOpacity));
    g.strokePath(capsule, juce::PathStrokeType(1.0f));
    // The inner glow: a thin capsule inside the outline, softened by a blur of its own width.
    const auto inner = pill.reduced(1.2f);
    const float blur = f(a.glowBlur);
    // The wide, half-strength stroke goes down first and the 0.9 line over it, so the line stays
    // crisp.
    g.setColour(at(a.accent, a.glowOpacity * 0.5));
    g.drawRoundedRectangle(inner, inner.getHeight() / 2.0f, 0.9f + blur);
    g.setColour(at(a.accent, a.glowOpacity));
    g.drawRoundedRectangle(inner, inner.getHeight() / 2.0f, 0.9f);

    // The row is used up from both ends, and the caption gets what is left. Without the symbol
    // that is the width less 33: 20 of padding, 7 for the dot and 6 of gap.
    auto row = pill.withTrimmedLeft(10.0f).withTrimmedRight(showsMenuIndicator ? 8.0f : 10.0f).reduced(0.0f, 5.0f);
    const auto dot = row.removeFromLeft(7.0f).withSizeKeepingCentre(7.0f, 7.0f);
    g.setColour(at(a.accent, a.dotOpacity));
    g.fillEllipse(dot);
    row.removeFromLeft(6.0f);
    if (showsMenuIndicator) {
        const float side = f(m.mediumScaled(18));
        const auto symbol = row.removeFromRight(side);
        SymbolIcons::draw(g, "cable.connector.horizontal", symbol.withSizeKeepingCentre(f(m.scaled(15)), f(m.scaled(15))),
                          a.connector);
        row.removeFromRight(6.0f);
    }
    const auto font = AppTypography::font(f(m.scaled(11)), FontWeight::bold);
    g.setColour(a.caption);
    FittedLine::fit(font, juce::String::fromUTF8(title.c_str()), row.getWidth(), 1.0f, FittedLine::Cut::middle)
        .draw(g, row, juce::Justification::centredLeft);
}

} // namespace torvane
