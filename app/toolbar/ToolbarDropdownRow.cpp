/*
 * Measures and paints one popover row from its plain values, keeping no state between calls. The
 * list that holds the row asks for height first and passes a frame of that height to paint, which
 * cuts the content off the frame from both ends and leaves the rest to the title. The insets and
 * column widths in height and titleOffset repeat those in paint and must change with them.
 */
#include "app/toolbar/ToolbarDropdownRow.h"

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {


} // namespace

// The highlight is tested first, so a row that is both shows the stronger 0.18, above 0.12 for
// selected alone and 0.10 for highlighted alone. border follows the same order.
juce::Colour ToolbarDropdownRow::fill() const {
    const auto green = MIDIPalette::green086();
    if (isHighlighted) return green.withMultipliedAlpha(isSelected ? 0.18f : 0.10f);
    return isSelected ? green.withMultipliedAlpha(0.12f) : juce::Colours::white.withAlpha(0.035f);
}

juce::Colour ToolbarDropdownRow::border() const {
    const auto green = MIDIPalette::green086();
    if (isHighlighted) return green.withMultipliedAlpha(isSelected ? 0.42f : 0.32f);
    return isSelected ? green.withMultipliedAlpha(0.26f) : juce::Colours::white.withAlpha(0.075f);
}

// The 12 is the inset of 6 that paint takes off at the top and again at the bottom.
float ToolbarDropdownRow::height() const {
    return std::ceil(AppTypography::font(f(responsiveMetrics.utilityScaled(11)), FontWeight::semibold).height() + 12.0f);
}

// Adds up what paint removes before the title. With a column of 14 the title starts at 9 + 14 + 8
// = 31, or at 53 when there is a symbol.
float ToolbarDropdownRow::titleOffset() const {
    const float column = f(responsiveMetrics.mediumScaled(14));
    return 9.0f + column + 8.0f + (systemName ? column + 8.0f : 0.0f);
}

void ToolbarDropdownRow::paint(juce::Graphics& g, juce::Rectangle<float> frame) const {
    const auto& m = responsiveMetrics;
    const auto card = frame.reduced(0.5f);
    g.setColour(fill());
    g.fillRoundedRectangle(card, 7.0f);
    g.setColour(border());
    g.drawRoundedRectangle(card, 7.0f, 1.0f);

    auto row = frame.reduced(9.0f, 6.0f);
    const float column = f(m.mediumScaled(14));
    const float symbol = f(m.utilityScaled(11) * 1.1);
    // The column is removed whether or not the row is selected, so titles line up down the list.
    const auto check = row.removeFromLeft(column);
    if (isSelected) SymbolIcons::draw(g, "checkmark", check.withSizeKeepingCentre(symbol, symbol), MIDIPalette::green086());
    row.removeFromLeft(8.0f);
    if (systemName) {
        const auto icon = row.removeFromLeft(column);
        SymbolIcons::draw(g, *systemName, icon.withSizeKeepingCentre(symbol, symbol), MIDIPalette::white58());
        row.removeFromLeft(8.0f);
    }
    if (trailingText) {
        const auto font = AppTypography::font(f(m.utilityScaled(10)), FontWeight::semibold);
        const auto text = juce::String::fromUTF8(trailingText->c_str());
        // The trailing text is placed before the title and can take at most the width that is
        // left; the title is fitted to what remains.
        const float width = std::min(font.stringWidth(text), row.getWidth());
        g.setColour(MIDIPalette::white58().withMultipliedAlpha(0.78f));
        font.drawText(g, text, row.removeFromRight(width), juce::Justification::centredRight);
        row.removeFromRight(8.0f);
    }
    const auto font = AppTypography::font(f(m.utilityScaled(11)), FontWeight::semibold);
    g.setColour(isEnabled ? MIDIPalette::white92() : MIDIPalette::white92().withMultipliedAlpha(0.6f));
    FittedLine::fit(font, juce::String::fromUTF8(title.c_str()), row.getWidth(), 1.0f, FittedLine::Cut::middle)
        .draw(g, row, juce::Justification::centredLeft);
}

} // namespace torvane
