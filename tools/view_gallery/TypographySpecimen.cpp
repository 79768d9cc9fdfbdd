/*
 * Paints a page of type samples from top to bottom: three weights at two sizes, the fallback font,
 * then numbers set proportionally and tabularly side by side. A single y runs through all the
 * blocks, so their order is the layout. Behind the tabular numbers it paints cells computed
 * separately from the text, so a digit that strays from its cell can be seen.
 */
#include "tools/view_gallery/TypographySpecimen.h"

#include "ui/AppTypography.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

constexpr float margin = 20.0f;
const juce::String sample = "Channel 10  Note C#4  Velocity 127  0123456789";
// The first three have four digits each or mix narrow and wide ones, so uneven digit widths show
// up; the last two add a point, which is not a digit.
const juce::StringArray numbers = {"1111", "0000", "8080", "120.00", "7.25"};

} // namespace

// The number rows start at y = 290; the fifth starts at 290 + 4 * 26 = 394 and ends at 418, just
// inside the 430 points.
TypographySpecimen::TypographySpecimen() { setSize(620, 430); }

void TypographySpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark035());
    const auto caption = AppTypography::font(10.5f, FontWeight::medium);
    float y = margin;

    const struct {
        FontWeight weight;
        const char* name;
    } rows[] = {
        {FontWeight::regular, "Inter-Regular"},
        {FontWeight::medium, "Inter-Medium"},
        {FontWeight::semibold, "Inter-SemiBold"},
    };
    for (const auto& row : rows) {
        g.setColour(MIDIPalette::white58());
        caption.drawText(g, juce::String(row.name) + "  13 pt / 17 pt", {margin, y, 400.0f, 14.0f},
                         juce::Justification::centredLeft);
        y += 16.0f;
        g.setColour(MIDIPalette::white92());
        AppTypography::font(13.0f, row.weight).drawText(g, sample, {margin, y, 580.0f, 18.0f},
                                                        juce::Justification::centredLeft);
        y += 20.0f;
        AppTypography::font(17.0f, row.weight).drawText(g, sample, {margin, y, 580.0f, 24.0f},
                                                        juce::Justification::centredLeft);
        y += 32.0f;
    }

    g.setColour(MIDIPalette::white58());
    caption.drawText(g, "System fallback  13 pt", {margin, y, 400.0f, 14.0f}, juce::Justification::centredLeft);
    y += 16.0f;
    g.setColour(MIDIPalette::amber());
    // The empty Registration applies to this font alone; the other samples leave that argument
    // out.
    AppTypography::font(13.0f, FontWeight::regular, AppTypography::Registration{})
        .drawText(g, sample, {margin, y, 580.0f, 18.0f}, juce::Justification::centredLeft);
    y += 32.0f;

    g.setColour(MIDIPalette::white58());
    caption.drawText(g, "Proportional", {margin, y, 200.0f, 14.0f}, juce::Justification::centredLeft);
    caption.drawText(g, "Tabular", {margin + 240.0f, y, 200.0f, 14.0f}, juce::Justification::centredLeft);
    y += 18.0f;

    const auto digits = AppTypography::font(20.0f, FontWeight::semibold);
    constexpr float columnWidth = 160.0f;
    for (const auto& number : numbers) {
        const juce::Rectangle<float> proportional{margin, y, columnWidth, 24.0f};
        const juce::Rectangle<float> tabular{margin + 240.0f, y, columnWidth, 24.0f};

        // The digit cells behind the tabular column, right-aligned like the text.
        g.setColour(MIDIPalette::white075());
        float right = tabular.getRight();
        // Goes from the last character to the first, because the text is right-aligned: each cell
        // ends where the one after it begins.
        for (int i = number.length() - 1; i >= 0; --i) {
            const juce::juce_wchar c = number[i];
            // Digits share one cell width and other characters keep their own, so "120.00" takes
            // five digit cells and the width of its point.
            const float width = (c >= '0' && c <= '9') ? digits.digitCellWidth() : digits.stringWidth(juce::String::charToString(c));
            // Half a point is left free on each side, which gives a one-point gap between
            // neighbouring cells.
            g.fillRect(juce::Rectangle<float>(right - width + 0.5f, y + 2.0f, width - 1.0f, 20.0f));
            right -= width;
        }

        g.setColour(MIDIPalette::green086());
        // The same font is drawn here by plain JUCE text drawing, so the two columns differ only
        // in how the digits are placed.
        g.setFont(digits.font());
        g.drawText(number, proportional, juce::Justification::centredRight, false);
        g.setColour(MIDIPalette::white92());
        digits.drawText(g, number, tabular, juce::Justification::centredRight);
        y += 26.0f;
    }
}

} // namespace torvane
