/*
 * Paints the toolbar's small pieces, namely icon buttons, selector labels, the channel matrix and
 * the watched controller rows, from values passed in. None of them keeps state or handles input;
 * the caller supplies the frame and, for buttons and labels, whether it is pressed. Where a piece
 * also reports a width or height, that sum repeats the insets and gaps its paint removes from the
 * frame, so the two have to be changed together.
 */
#include "app/toolbar/ToolbarLeafViews.h"

#include <algorithm>

#include <cstdio>

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {


// A symbol of the given point size takes about a glyph's square of that size.
juce::Rectangle<float> symbolSquare(juce::Rectangle<float> area, double pointSize) {
    const float side = f(pointSize * 1.15);
    return area.withSizeKeepingCentre(side, side);
}

} // namespace

// Paints from back to front: glow, card, border, symbol. The glow has to come before the card, or
// it would cover it.
void paintToolbarIconButton(juce::Graphics& g, const ToolbarIconButtonLook& look, juce::Rectangle<float> frame,
                            const ResponsiveMetrics& metrics, bool pressed) {
    const auto card = frame.reduced(0.5f);
    if (!look.glow.isTransparent()) {
        juce::Path shape;
        shape.addRoundedRectangle(card, 7.0f);
        juce::DropShadow(look.glow, 7, {}).drawForPath(g, shape);
    }
    // Pressing strengthens the background by multiplying its alpha, which stops at opaque: 0.14
    // becomes 0.224, while 0.9 would be 1.44 and is held at 1.
    g.setColour(pressed ? look.background.withMultipliedAlpha(1.6f) : look.background);
    g.fillRoundedRectangle(card, 7.0f);
    g.setColour(look.border);
    g.drawRoundedRectangle(card, 7.0f, 1.0f);
    SymbolIcons::draw(g, look.systemName, symbolSquare(frame, metrics.scaled(12)), look.foreground);
}

// Lit puts a white symbol on a nearly solid yellow; unlit puts a yellow symbol on a faint one. The
// transparent last colour is the glow, which makes paintToolbarIconButton skip the shadow.
ToolbarIconButtonLook panicToolbarButtonLook(bool lit) {
    const auto yellow = MIDIPalette::yellow();
    return {"exclamationmark.triangle.fill", lit ? juce::Colours::white : yellow, yellow.withMultipliedAlpha(lit ? 0.9f : 0.14f),
            yellow.withMultipliedAlpha(0.58f), juce::Colours::transparentBlack};
}

// Gives one opacity per MIDI channel, with channel 1 at index 0. Cells that are not active keep
// the faint 0.22, so the whole grid stays visible.
std::vector<float> ChannelModeMatrixIcon::cellOpacities() const {
    std::vector<float> opacities(16, 0.22f);
    if (isSingleChannel) {
        // In single-channel mode activeChannels is not looked at. The channel is clamped so that
        // one cell is lit whatever the value: 0 lights the first cell and 20 the last.
        opacities[static_cast<std::size_t>(std::clamp(selectedChannel - 1, 0, 15))] = 1.0f;
        return opacities;
    }
    for (const int channel : activeChannels) {
        // Here a channel outside 1 to 16 is skipped rather than clamped, so it can neither light a
        // wrong cell nor write outside the vector.
        if (channel >= 1 && channel <= 16) opacities[static_cast<std::size_t>(channel - 1)] = 0.86f;
    }
    return opacities;
}

void ChannelModeMatrixIcon::paint(juce::Graphics& g, juce::Rectangle<float> area) const {
    const auto square = area.withSizeKeepingCentre(f(side()), f(side()));
    const auto opacities = cellOpacities();
    const float cell = f(cellSide());
    const float spacing = f(gap());
    for (int index = 0; index < 16; ++index) {
        // Cells fill row by row, four to a row: index 6, channel 7, lands in the third column of
        // the second row.
        const float x = square.getX() + static_cast<float>(index % 4) * (cell + spacing);
        const float y = square.getY() + static_cast<float>(index / 4) * (cell + spacing);
        g.setColour(MIDIPalette::white92().withMultipliedAlpha(opacities[static_cast<std::size_t>(index)]));
        g.fillRoundedRectangle(x, y, cell, cell, f(cellRadius()));
    }
}

float ToolbarSelectorLabel::width() const {
    const auto& m = responsiveMetrics;
    const auto font = AppTypography::font(f(m.utilityScaled(11)), FontWeight::semibold);
    // Adds both side insets, the icon column, the gap of 6 and the title in the order paint uses
    // them. The result is rounded up so the title isn't left a fraction short.
    float width = f(m.mediumScaled(10)) * 2.0f + f(m.mediumScaled(13)) + 6.0f +
                  font.stringWidth(juce::String::fromUTF8(title.c_str()));
    if (showsMenuIndicator) width += 6.0f + f(m.utilityScaled(7.5) * 1.15);
    return std::ceil(width);
}

void ToolbarSelectorLabel::paint(juce::Graphics& g, juce::Rectangle<float> frame, bool pressed) const {
    const auto& m = responsiveMetrics;
    const auto card = frame.reduced(0.5f);
    g.setColour(juce::Colours::white.withAlpha(pressed ? 0.1f : 0.055f));
    g.fillRoundedRectangle(card, 7.0f);
    g.setColour(juce::Colours::white.withAlpha(0.13f));
    g.drawRoundedRectangle(card, 7.0f, 1.0f);
    auto row = frame.reduced(f(m.mediumScaled(10)), 5.0f);
    const auto iconArea = row.removeFromLeft(f(m.mediumScaled(13)));
    // A matrix, when set, takes the symbol's place in the same column, so width needs no separate
    // case for it.
    if (matrix) {
        matrix->paint(g, iconArea);
    } else {
        SymbolIcons::draw(g, systemName, symbolSquare(iconArea, m.utilityScaled(11)), MIDIPalette::white92());
    }
    row.removeFromLeft(6.0f);
    // The chevron and its gap come off the right before the title is drawn, which keeps the title
    // from running under it.
    if (showsMenuIndicator) {
        const auto chevron = row.removeFromRight(f(m.utilityScaled(7.5) * 1.15));
        SymbolIcons::draw(g, "chevron.down", chevron, MIDIPalette::white92().withMultipliedAlpha(0.72f));
        row.removeFromRight(6.0f);
    }
    const auto font = AppTypography::font(f(m.utilityScaled(11)), FontWeight::semibold);
    g.setColour(MIDIPalette::white92());
    font.drawText(g, juce::String::fromUTF8(title.c_str()), row, juce::Justification::centredLeft);
}

std::string WatchedCCOptionRow::nameText() const {
    char code[8];
    // Pads to at least two digits: 7 gives "CC07", 64 gives "CC64" and 123 gives "CC123". The
    // buffer has room for seven characters and the terminator, and snprintf cuts off anything
    // longer.
    std::snprintf(code, sizeof code, "%02lld", static_cast<long long>(number));
    return "CC" + std::string(code) + " " + displayName;
}

float WatchedCCOptionRow::height() const {
    const auto& m = responsiveMetrics;
    const float text = AppTypography::font(f(m.utilityScaled(10.5)), FontWeight::semibold).height();
    // The tallest of the text, the colour bar and the state symbol sets the height. The 10 is the
    // inset of 5 that paint takes at the top and bottom.
    return std::ceil(std::max({text, f(m.mediumScaled(17)), f(m.utilityScaled(11) * 1.15)}) + 10.0f);
}

void WatchedCCOptionRow::paint(juce::Graphics& g, juce::Rectangle<float> frame) const {
    const auto& m = responsiveMetrics;
    const auto colour = MIDIPalette::controllerColor(number);
    juce::Graphics::ScopedSaveState state(g);
    // A disabled row is drawn into a layer and faded as one picture, so its overlapping parts
    // don't show through each other. The layer is ended at the bottom under the same condition; an
    // early return in between would leave it open.
    if (isDisabled) g.beginTransparencyLayer(opacity());
    const auto card = frame.reduced(0.4f);
    g.setColour(isSelected ? colour.withMultipliedAlpha(0.12f) : juce::Colours::white.withAlpha(0.028f));
    g.fillRoundedRectangle(card, 6.0f);
    g.setColour(isSelected ? colour.withMultipliedAlpha(0.35f) : juce::Colours::white.withAlpha(0.055f));
    g.drawRoundedRectangle(card, 6.0f, 0.8f);
    auto row = frame.reduced(7.0f, 5.0f);
    const auto state_ = row.removeFromLeft(f(m.mediumScaled(14)));
    SymbolIcons::draw(g, isSelected ? "checkmark.circle.fill" : "circle", symbolSquare(state_, m.utilityScaled(11)),
                      isSelected ? colour : MIDIPalette::white30());
    row.removeFromLeft(8.0f);
    // The bar takes its 4 units from the row at full height and is then centred at its own scaled
    // height, so it stays in line with the symbol and the text.
    const auto bar = row.removeFromLeft(4.0f).withSizeKeepingCentre(4.0f, f(m.mediumScaled(17)));
    g.setColour(colour.withMultipliedAlpha(isSelected ? 0.92f : 0.42f));
    g.fillRoundedRectangle(bar, 2.0f);
    row.removeFromLeft(8.0f);
    // The badge is placed before the name, which then gets the narrower width and is fitted to it.
    if (isDisabled) {
        const auto badgeFont = AppTypography::font(f(m.utilityScaled(7.5)), FontWeight::bold);
        const float width = badgeFont.stringWidth("MAX");
        g.setColour(MIDIPalette::crimson().withMultipliedAlpha(0.78f));
        badgeFont.drawText(g, "MAX", row.removeFromRight(width), juce::Justification::centredRight);
        row.removeFromRight(6.0f);
    }
    const auto font = AppTypography::font(f(m.utilityScaled(10.5)), FontWeight::semibold);
    g.setColour(isDisabled ? MIDIPalette::white30() : MIDIPalette::white92());
    FittedLine::fit(font, juce::String::fromUTF8(nameText().c_str()), row.getWidth(), 1.0f)
        .draw(g, row, juce::Justification::centredLeft);
    if (isDisabled) g.endTransparencyLayer();
}

} // namespace torvane
