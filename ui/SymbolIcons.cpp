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

juce::Path stroked(const juce::Path& line, float width = 0.085f) {
    juce::Path stroke;
    juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(stroke, line);
    return stroke;
}

// A chevron pointing down, and one pointing right.
juce::Path chevronDown() {
    juce::Path line;
    line.startNewSubPath(0.2f, 0.36f);
    line.lineTo(0.5f, 0.66f);
    line.lineTo(0.8f, 0.36f);
    return stroked(line, 0.12f);
}

juce::Path chevronRight() {
    juce::Path line;
    line.startNewSubPath(0.36f, 0.2f);
    line.lineTo(0.66f, 0.5f);
    line.lineTo(0.36f, 0.8f);
    return stroked(line, 0.12f);
}

// A cable's plug lying on its side: the body, two pins at its right and the cable at its left.
juce::Path cableConnector() {
    juce::Path plug;
    plug.addRoundedRectangle(0.3f, 0.34f, 0.38f, 0.32f, 0.06f);
    plug.addRectangle(0.68f, 0.4f, 0.16f, 0.06f);
    plug.addRectangle(0.68f, 0.54f, 0.16f, 0.06f);
    juce::Path cable;
    cable.startNewSubPath(0.3f, 0.5f);
    cable.lineTo(0.08f, 0.5f);
    plug.addPath(stroked(cable, 0.08f));
    return plug;
}

juce::Path cableConnectorSlash() {
    juce::Path crossed = cableConnector();
    juce::Path line;
    line.startNewSubPath(0.14f, 0.14f);
    line.lineTo(0.86f, 0.86f);
    crossed.addPath(stroked(line));
    return crossed;
}

using Maker = juce::Path (*)();
constexpr std::array<std::pair<std::string_view, Maker>, 6> symbols = {{
    {"eye", &eye},
    {"eye.slash", &eyeSlash},
    {"chevron.down", &chevronDown},
    {"chevron.right", &chevronRight},
    {"cable.connector.horizontal", &cableConnector},
    {"cable.connector.slash", &cableConnectorSlash},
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
