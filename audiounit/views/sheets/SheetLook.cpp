/*
 * Supplies the drawing that the sheets share: outlined boxes, tracked capitals, single and wrapped
 * lines, the look of a text field, and fading. The functions keep nothing between calls. A caller
 * asks wrappedHeight() for a note's height and later gives wrapped() the same text, size, weight
 * and width, so that the lines break as measured. ScopedOpacity instead changes the graphics
 * context until it is destroyed, so it must live exactly as long as the drawing it fades.
 */
#include "audiounit/views/sheets/SheetLook.h"

#include "ui/AppTypography.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane::sheet_look {
namespace {

juce::AttributedString attributed(const std::string& text, float size, FontWeight weight, juce::Colour colour) {
    juce::AttributedString string;
    string.append(toJuce(text), AppTypography::font(size, weight).font(), colour);
    string.setWordWrap(juce::AttributedString::byWord);
    return string;
}

} // namespace

void framedBox(juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour fill, juce::Colour outline) {
    g.setColour(fill);
    g.fillRoundedRectangle(area, radius);
    g.setColour(outline);
    // A stroke is centred on its path, so the path moves in by half its thickness: on a box from 0
    // to 100 it runs at 0.5 and 99.5, and the line stays inside the area.
    g.drawRoundedRectangle(area.reduced(0.5f), radius, 1.0f);
}

void trackedCapitals(juce::Graphics& g, const std::string& title, juce::Rectangle<float> area, float size, float tracking, juce::Colour colour) {
    auto font = AppTypography::font(size, FontWeight::black).font();
    // JUCE takes kerning as a proportion of the font's height, so points are divided by the size:
    // 0.8 at 9 pt gives about 0.089.
    font.setExtraKerningFactor(tracking / size);
    g.setFont(font);
    g.setColour(colour);
    g.drawText(toJuce(title).toUpperCase(), area, juce::Justification::centredLeft, true);
}

void sectionHeader(juce::Graphics& g, const std::string& title, juce::Rectangle<float> area) {
    trackedCapitals(g, title, area, 9.0f, 0.8f, MIDIPalette::white58());
}

void styleTextField(juce::TextEditor& field, const juce::String& placeholder) {
    field.setFont(AppTypography::font(11.0f, FontWeight::bold).font());
    field.setTextToShowWhenEmpty(placeholder, MIDIPalette::white30());
    field.setColour(juce::TextEditor::textColourId, MIDIPalette::white92());
    field.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    field.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setColour(juce::TextEditor::highlightColourId, withOpacity(MIDIPalette::green086(), 0.35));
    field.setColour(juce::CaretComponent::caretColourId, MIDIPalette::green086());
    field.setIndents(0, 0);
    field.setJustification(juce::Justification::centredLeft);
}

float wrappedHeight(const std::string& text, float size, FontWeight weight, float width) {
    juce::TextLayout layout;
    // Colour does not affect the height, so any will do here. The floor of 1 keeps a zero or
    // negative width from reaching the layout.
    layout.createLayout(attributed(text, size, weight, juce::Colours::white), std::max(1.0f, width));
    return std::ceil(layout.getHeight());
}

void wrapped(juce::Graphics& g, const std::string& text, float size, FontWeight weight, juce::Colour colour, juce::Rectangle<float> area) {
    juce::TextLayout layout;
    layout.createLayout(attributed(text, size, weight, colour), std::max(1.0f, area.getWidth()));
    layout.draw(g, area);
}

void line(juce::Graphics& g, const std::string& text, float size, FontWeight weight, juce::Colour colour, juce::Rectangle<float> area,
          juce::Justification justification, float minimumScale) {
    textLine(text, size, weight, area, colour, minimumScale, justification).paint(g);
}

juce::Colour accentColour(settings_sheet::Accent accent) {
    using settings_sheet::Accent;
    switch (accent) {
    case Accent::green086: return MIDIPalette::green086();
    case Accent::cyan: return MIDIPalette::cyan();
    case Accent::amber: return MIDIPalette::amber();
    case Accent::purple: return MIDIPalette::purple();
    case Accent::pink: return MIDIPalette::pink();
    case Accent::slate: return MIDIPalette::slate();
    }
    // Reached only by a value outside the enumerators. With no default case, the compiler can warn
    // when a new accent is not handled.
    return MIDIPalette::green086();
}

ScopedOpacity::ScopedOpacity(juce::Graphics& g, juce::Rectangle<float> area, double opacity) : g_(g), layered_(opacity < 1.0) {
    if (!layered_) return;
    g_.saveState();
    // The clip bounds the layer. The extra point keeps antialiased edges from being cut.
    g_.reduceClipRegion(area.getSmallestIntegerContainer().expanded(1));
    g_.beginTransparencyLayer(static_cast<float>(opacity));
}

ScopedOpacity::~ScopedOpacity() {
    if (!layered_) return;
    // Undone in the reverse order of the constructor: the layer is blended in while its clip still
    // holds.
    g_.endTransparencyLayer();
    g_.restoreState();
}

} // namespace torvane::sheet_look
