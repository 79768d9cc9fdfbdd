#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string_view>
#include <vector>

namespace torvane {

// The application's icons, drawn from our own vector paths under the symbol names the views use
// ("eye", "eye.slash", ...). A path fills the unit square; it is drawn in one colour, scaled into
// a square the size of a glyph of the symbol's font size.
namespace SymbolIcons {

// The symbol's outline in the unit square; an empty path for a name that has none.
juce::Path path(std::string_view name);

// Every name that has a path.
std::vector<std::string_view> names();

// Fills the symbol, centred in `area` at the largest square that fits.
void draw(juce::Graphics& g, std::string_view name, juce::Rectangle<float> area, juce::Colour colour);

} // namespace SymbolIcons
} // namespace torvane
