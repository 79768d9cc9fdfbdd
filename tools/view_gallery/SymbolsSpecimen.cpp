/*
 * Draws a table with one row for each icon name, showing the icon at three sizes and then the
 * name.
 */
#include "tools/view_gallery/SymbolsSpecimen.h"

#include "ui/AppTypography.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {

namespace {
constexpr int rowHeight = 48;
constexpr float sizes[] = {12.0f, 18.0f, 36.0f};
} // namespace

SymbolsSpecimen::SymbolsSpecimen() {
    // Ten names would give 16 + 480 = 496 points, with 8 left free above and below the rows.
    setSize(360, 16 + rowHeight * static_cast<int>(SymbolIcons::names().size()));
}

void SymbolsSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark095());
    const auto label = AppTypography::font(12.0f);
    float y = 8.0f;
    for (const auto name : SymbolIcons::names()) {
        float x = 12.0f;
        for (const float size : sizes) {
            // Centres each size in its row: a 12-point icon starts (48 - 12) / 2 = 18 points down.
            SymbolIcons::draw(g, name, {x, y + (rowHeight - size) / 2.0f, size, size}, MIDIPalette::white92());
            x += size + 16.0f;
        }
        g.setColour(MIDIPalette::white58());
        label.drawText(g, juce::String(std::string(name)), {x + 8.0f, y, 200.0f, static_cast<float>(rowHeight)},
                       juce::Justification::centredLeft);
        y += rowHeight;
    }
}

} // namespace torvane
