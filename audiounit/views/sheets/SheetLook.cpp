#include "audiounit/views/sheets/SheetLook.h"

#include "ui/AppTypography.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane::sheet_look {
namespace {

juce::AttributedString attributed(const std::string& text, float size, FontWeight weight, juce::Colour colour) {
    juce::AttributedString string;
    string.append(juce::String::fromUTF8(text.c_str()), AppTypography::font(size, weight).font(), colour);
    string.setWordWrap(juce::AttributedString::byWord);
    return string;
}

} // namespace

void framedBox(juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour fill, juce::Colour outline) {
    g.setColour(fill);
    g.fillRoundedRectangle(area, radius);
    g.setColour(outline);
    g.drawRoundedRectangle(area.reduced(0.5f), radius, 1.0f);
}

void sectionHeader(juce::Graphics& g, const std::string& title, juce::Rectangle<float> area) {
    auto font = AppTypography::font(9.0f, FontWeight::black).font();
    font.setExtraKerningFactor(0.8f / 9.0f);
    g.setFont(font);
    g.setColour(MIDIPalette::white58());
    g.drawText(juce::String::fromUTF8(title.c_str()).toUpperCase(), area, juce::Justification::centredLeft, true);
}

float wrappedHeight(const std::string& text, float size, FontWeight weight, float width) {
    juce::TextLayout layout;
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
    return MIDIPalette::green086();
}

ScopedOpacity::ScopedOpacity(juce::Graphics& g, juce::Rectangle<float> area, double opacity) : g_(g), layered_(opacity < 1.0) {
    if (!layered_) return;
    g_.saveState();
    g_.reduceClipRegion(area.getSmallestIntegerContainer().expanded(1));
    g_.beginTransparencyLayer(static_cast<float>(opacity));
}

ScopedOpacity::~ScopedOpacity() {
    if (!layered_) return;
    g_.endTransparencyLayer();
    g_.restoreState();
}

} // namespace torvane::sheet_look
