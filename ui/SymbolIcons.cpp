#include "ui/SymbolIcons.h"

#include <array>
#include <utility>

namespace torvane::SymbolIcons {
namespace {

// An eye: the almond outline as a ring, and the pupil.
juce::Path eye() {
    juce::Path outline;
    outline.startNewSubPath(0.05f, 0.5f);
    outline.cubicTo(0.2f, 0.2f, 0.8f, 0.2f, 0.95f, 0.5f);
    outline.cubicTo(0.8f, 0.8f, 0.2f, 0.8f, 0.05f, 0.5f);
    outline.closeSubPath();
    juce::Path ring;
    juce::PathStrokeType(0.085f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(ring, outline);
    ring.addEllipse(0.5f - 0.14f, 0.5f - 0.14f, 0.28f, 0.28f);
    return ring;
}

// The eye, struck through from top left to bottom right.
juce::Path eyeSlash() {
    juce::Path crossed = eye();
    juce::Path line;
    line.startNewSubPath(0.14f, 0.1f);
    line.lineTo(0.86f, 0.9f);
    juce::Path stroke;
    juce::PathStrokeType(0.085f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(stroke, line);
    crossed.addPath(stroke);
    return crossed;
}

using Maker = juce::Path (*)();
constexpr std::array<std::pair<std::string_view, Maker>, 2> symbols = {{
    {"eye", &eye},
    {"eye.slash", &eyeSlash},
}};

} // namespace

juce::Path path(std::string_view name) {
    for (const auto& [symbol, make] : symbols) {
        if (symbol == name) return make();
    }
    return {};
}

std::vector<std::string_view> names() {
    std::vector<std::string_view> all;
    for (const auto& entry : symbols) all.push_back(entry.first);
    return all;
}

void draw(juce::Graphics& g, std::string_view name, juce::Rectangle<float> area, juce::Colour colour) {
    const juce::Path symbol = path(name);
    if (symbol.isEmpty() || area.isEmpty()) return;
    const float side = std::min(area.getWidth(), area.getHeight());
    const auto square = area.withSizeKeepingCentre(side, side);
    g.setColour(colour);
    g.fillPath(symbol, juce::AffineTransform::scale(side).translated(square.getX(), square.getY()));
}

} // namespace torvane::SymbolIcons
