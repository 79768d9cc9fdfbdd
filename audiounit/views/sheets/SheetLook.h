#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

#include "audiounit/views/layout/SettingsSheetModel.h"
#include "ui/FontWeight.h"

// The sheets' shared drawing: framed boxes, section headers and wrapped notes.
namespace torvane::sheet_look {

// A rounded box: the fill, a 1-point outline on it, the content clipped to the shape by the caller.
void framedBox(juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour fill, juce::Colour outline);

// A title in capitals, black weight, with letter tracking in points.
void trackedCapitals(juce::Graphics& g, const std::string& title, juce::Rectangle<float> area, float size, float tracking, juce::Colour colour);
// The space between a sheet's edges and its content.
constexpr float padding = 14.0f;

// A section's title: 9 pt, white58, tracking 0.8.
constexpr float sectionHeaderHeight = 12.0f;
void sectionHeader(juce::Graphics& g, const std::string& title, juce::Rectangle<float> area);

// A sheet's text field: 11 pt bold white92 on the row's own background, a green caret, the
// placeholder in white30.
void styleTextField(juce::TextEditor& field, const juce::String& placeholder);

// Text wrapped to a width: the height it needs, and its drawing.
float wrappedHeight(const std::string& text, float size, FontWeight weight, float width);
void wrapped(juce::Graphics& g, const std::string& text, float size, FontWeight weight, juce::Colour colour, juce::Rectangle<float> area);

// One line in the application font, shrinking down to the minimum scale, then cut with "…".
void line(juce::Graphics& g, const std::string& text, float size, FontWeight weight, juce::Colour colour, juce::Rectangle<float> area,
          juce::Justification justification = juce::Justification::centredLeft, float minimumScale = 1.0f);

juce::Colour accentColour(settings_sheet::Accent accent);

// Draws what follows, within the area, at an opacity: through a layer the size of the area, and
// only when the opacity is below 1.
class ScopedOpacity {
public:
    ScopedOpacity(juce::Graphics& g, juce::Rectangle<float> area, double opacity);
    ~ScopedOpacity();
    ScopedOpacity(const ScopedOpacity&) = delete;
    ScopedOpacity& operator=(const ScopedOpacity&) = delete;

private:
    juce::Graphics& g_;
    bool layered_;
};

} // namespace torvane::sheet_look
