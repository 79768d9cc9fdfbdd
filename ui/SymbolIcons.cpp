/*
 * Draws icons from vector shapes looked up by name. A table pairs each name with a function that
 * builds its path in the unit square, with y running downwards; path() finds the entry and calls
 * it, and draw() scales the result into the caller's area. Line-like icons go through a stroking
 * step first, because draw() only fills. Nothing is cached, so a path is built afresh on each
 * request.
 */
#include "ui/SymbolIcons.h"

#include <array>
#include <cmath>
#include <utility>

namespace torvane::SymbolIcons {
namespace {

// An eye: the almond outline as a ring, and the pupil.
juce::Path eye() {
    juce::Path outline;
    outline.startNewSubPath(0.05f, 0.5f);
    // The control points pull the lid only part of the way: its highest point is 0.25 * 0.5 + 0.75
    // * 0.2 = 0.275, and the lower lid mirrors it at 0.725.
    outline.cubicTo(0.2f, 0.2f, 0.8f, 0.2f, 0.95f, 0.5f);
    outline.cubicTo(0.8f, 0.8f, 0.2f, 0.8f, 0.05f, 0.5f);
    outline.closeSubPath();
    juce::Path ring;
    juce::PathStrokeType(0.085f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath(ring, outline);
    // The pupil spans 0.36 to 0.64, while the lid's stroke ends near 0.32, so a gap stays open
    // between them.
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

// Turns a centre line into an outline that can be filled. The ink reaches half the width beyond
// the line, round ends included: at width 0.12, a line starting at x 0.2 has ink from about 0.14.
// Leave that margin when placing points near the edge of the unit square.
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

// The downward chevron with each y replaced by 1 - y, so 0.36 becomes 0.64 and 0.66 becomes 0.34.
juce::Path chevronUp() {
    juce::Path line;
    line.startNewSubPath(0.2f, 0.64f);
    line.lineTo(0.5f, 0.34f);
    line.lineTo(0.8f, 0.64f);
    return stroked(line, 0.12f);
}

// The downward chevron with x and y swapped, which keeps the same size and weight.
juce::Path chevronRight() {
    juce::Path line;
    line.startNewSubPath(0.36f, 0.2f);
    line.lineTo(0.66f, 0.5f);
    line.lineTo(0.36f, 0.8f);
    return stroked(line, 0.12f);
}

// The right chevron with each x replaced by 1 - x; change the two together.
juce::Path chevronLeft() {
    juce::Path line;
    line.startNewSubPath(0.64f, 0.2f);
    line.lineTo(0.34f, 0.5f);
    line.lineTo(0.64f, 0.8f);
    return stroked(line, 0.12f);
}

// A cable's plug lying on its side: the body, two pins at its right and the cable at its left.
juce::Path cableConnector() {
    juce::Path plug;
    plug.addRoundedRectangle(0.3f, 0.34f, 0.38f, 0.32f, 0.06f);
    // The pins start at 0.68, just where the body ends (0.3 + 0.38), and lie evenly about y 0.5.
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

juce::Path pauseFill() {
    juce::Path bars;
    // The bars cover x 0.24 to 0.41 and 0.59 to 0.76, mirrored about the middle with a gap of
    // 0.18.
    bars.addRoundedRectangle(0.24f, 0.16f, 0.17f, 0.68f, 0.04f);
    bars.addRoundedRectangle(0.59f, 0.16f, 0.17f, 0.68f, 0.04f);
    return bars;
}

juce::Path playFill() {
    juce::Path triangle;
    // The triangle sits right of centre by its bounds, but its centre of mass is at x (0.28 + 0.28
    // + 0.86) / 3, about 0.47, so it looks balanced.
    triangle.addTriangle(0.28f, 0.14f, 0.28f, 0.86f, 0.86f, 0.5f);
    return triangle;
}

// An eraser lying on its side: the block, its rubber end, and the line it wipes.
juce::Path eraser() {
    juce::Path block;
    block.startNewSubPath(0.38f, 0.18f);
    block.lineTo(0.88f, 0.5f);
    block.lineTo(0.62f, 0.86f);
    block.lineTo(0.12f, 0.54f);
    block.closeSubPath();
    juce::Path outline = stroked(block, 0.08f);
    juce::Path rubber;
    // These ends are the midpoints of the block's short sides: x (0.38 + 0.12) / 2 = 0.25 and
    // (0.88 + 0.62) / 2 = 0.75. The fill below reuses them, so move them together with the block's
    // corners.
    rubber.startNewSubPath(0.25f, 0.36f);
    rubber.lineTo(0.75f, 0.68f);
    outline.addPath(stroked(rubber, 0.08f));
    juce::Path fill;
    fill.startNewSubPath(0.12f, 0.54f);
    fill.lineTo(0.25f, 0.36f);
    fill.lineTo(0.75f, 0.68f);
    fill.lineTo(0.62f, 0.86f);
    fill.closeSubPath();
    outline.addPath(fill);
    return outline;
}

// A filled warning triangle; the exclamation mark is cut out of it.
juce::Path exclamationTriangleFill() {
    juce::Path body;
    body.addTriangle(0.5f, 0.08f, 0.95f, 0.88f, 0.05f, 0.88f);
    body.addRoundedRectangle(0.455f, 0.34f, 0.09f, 0.3f, 0.04f);
    body.addEllipse(0.45f, 0.7f, 0.1f, 0.1f);
    // With even-odd filling, a point inside both the triangle and the mark is counted twice and
    // left empty. The bar ends at y 0.64 and the dot starts at 0.7; if they overlapped, the shared
    // part would be filled again.
    body.setUsingNonZeroWinding(false);
    return body;
}

// Makes the solid pin, or its outline with a diagonal line. The slashed form is outlined because
// everything is filled in one colour, and a line across a solid pin would vanish where it crosses.
juce::Path pin(bool slashed) {
    juce::Path shape;
    shape.addRoundedRectangle(0.34f, 0.1f, 0.32f, 0.08f, 0.03f);
    shape.startNewSubPath(0.38f, 0.18f);
    shape.lineTo(0.62f, 0.18f);
    shape.lineTo(0.66f, 0.5f);
    shape.lineTo(0.76f, 0.6f);
    shape.lineTo(0.24f, 0.6f);
    shape.lineTo(0.34f, 0.5f);
    shape.closeSubPath();
    shape.addRectangle(0.475f, 0.6f, 0.05f, 0.32f);
    if (!slashed) return shape;
    juce::Path outline = stroked(shape, 0.05f);
    juce::Path line;
    line.startNewSubPath(0.12f, 0.12f);
    line.lineTo(0.88f, 0.88f);
    outline.addPath(stroked(line, 0.07f));
    return outline;
}

juce::Path pinFill() { return pin(false); }
juce::Path pinSlash() { return pin(true); }

// A gear: eight teeth around a body with a hole; outlined, the body is a ring.
juce::Path gear(bool filled) {
    juce::Path shape;
    for (int i = 0; i < 8; ++i) {
        juce::Path tooth;
        tooth.addRoundedRectangle(0.43f, 0.06f, 0.14f, 0.2f, 0.03f);
        // Each tooth is the top one turned about the centre in steps of 45 degrees; i = 2 puts it
        // at the right.
        shape.addPath(tooth, juce::AffineTransform::rotation(juce::MathConstants<float>::twoPi * static_cast<float>(i) / 8.0f,
                                                             0.5f, 0.5f));
    }
    if (filled) {
        shape.addEllipse(0.2f, 0.2f, 0.6f, 0.6f);
        // The hole, mirrored so that it runs the other way round and cuts through the teeth's winding.
        juce::Path hole;
        hole.addEllipse(0.38f, 0.38f, 0.24f, 0.24f);
        // Mirroring moves the hole to x -0.62 to -0.38, and the shift by 1 brings it back to 0.38
        // to 0.62. The body and the hole then wind in opposite ways and sum to zero inside it.
        shape.addPath(hole, juce::AffineTransform::scale(-1.0f, 1.0f).translated(1.0f, 0.0f));
        return shape;
    }
    juce::Path body;
    body.addEllipse(0.23f, 0.23f, 0.54f, 0.54f);
    // The ring covers radii 0.225 to 0.315, and the teeth start at 0.24, so they join it without
    // poking into the gap inside.
    shape.addPath(stroked(body, 0.09f));
    juce::Path centre;
    centre.addEllipse(0.4f, 0.4f, 0.2f, 0.2f);
    shape.addPath(stroked(centre, 0.08f));
    return shape;
}

juce::Path gearshape() { return gear(false); }
juce::Path gearshapeFill() { return gear(true); }

// A globe: the outline, the equator and two parallels, and a meridian ellipse.
juce::Path globe() {
    juce::Path lines;
    lines.addEllipse(0.1f, 0.1f, 0.8f, 0.8f);
    lines.addEllipse(0.32f, 0.1f, 0.36f, 0.8f);
    lines.startNewSubPath(0.1f, 0.5f);
    lines.lineTo(0.9f, 0.5f);
    // At y 0.3 the circle lies near x 0.15, so a line starting at 0.18 ends within the circle's
    // stroke; the lower parallel does the same.
    lines.startNewSubPath(0.18f, 0.3f);
    lines.lineTo(0.82f, 0.3f);
    lines.startNewSubPath(0.18f, 0.7f);
    lines.lineTo(0.82f, 0.7f);
    return stroked(lines, 0.07f);
}

// Two arrows pointing to opposite corners: the window grows to its content.
juce::Path arrowsToCorners() {
    juce::Path lines;
    lines.startNewSubPath(0.16f, 0.16f);
    lines.lineTo(0.44f, 0.44f);
    lines.startNewSubPath(0.56f, 0.56f);
    lines.lineTo(0.84f, 0.84f);
    // Each head is one line bent at the corner, so its joint is rounded where it meets the shaft.
    lines.startNewSubPath(0.16f, 0.44f);
    lines.lineTo(0.16f, 0.16f);
    lines.lineTo(0.44f, 0.16f);
    lines.startNewSubPath(0.56f, 0.84f);
    lines.lineTo(0.84f, 0.84f);
    lines.lineTo(0.84f, 0.56f);
    return stroked(lines, 0.09f);
}

juce::Path splitRectangle(bool sideBySide) {
    juce::Path lines;
    lines.addRoundedRectangle(0.1f, 0.2f, 0.8f, 0.6f, 0.08f);
    // An upright divider gives two panes next to each other, a level one two panes stacked. Its
    // ends lie on the frame's line, so the strokes merge.
    if (sideBySide) {
        lines.startNewSubPath(0.5f, 0.2f);
        lines.lineTo(0.5f, 0.8f);
    } else {
        lines.startNewSubPath(0.1f, 0.5f);
        lines.lineTo(0.9f, 0.5f);
    }
    return stroked(lines, 0.08f);
}

juce::Path rectangleSplit2x1() { return splitRectangle(true); }
juce::Path rectangleSplit1x2() { return splitRectangle(false); }

// Two arrows, one left and one right, one above the other.
juce::Path arrowLeftArrowRight() {
    juce::Path lines;
    lines.startNewSubPath(0.12f, 0.34f);
    lines.lineTo(0.86f, 0.34f);
    lines.startNewSubPath(0.68f, 0.16f);
    lines.lineTo(0.86f, 0.34f);
    lines.lineTo(0.68f, 0.52f);
    // The upper arrow with x mirrored and moved down by 0.34: its tip at (0.86, 0.34) becomes
    // (0.14, 0.68).
    lines.startNewSubPath(0.88f, 0.68f);
    lines.lineTo(0.14f, 0.68f);
    lines.startNewSubPath(0.32f, 0.5f);
    lines.lineTo(0.14f, 0.68f);
    lines.lineTo(0.32f, 0.86f);
    return stroked(lines, 0.08f);
}

juce::Path checkmark() {
    juce::Path line;
    line.startNewSubPath(0.16f, 0.52f);
    line.lineTo(0.4f, 0.76f);
    line.lineTo(0.86f, 0.24f);
    return stroked(line, 0.12f);
}

juce::Path checkmarkCircleFill() {
    juce::Path disc;
    disc.addEllipse(0.06f, 0.06f, 0.88f, 0.88f);
    juce::Path tick;
    tick.startNewSubPath(0.3f, 0.52f);
    tick.lineTo(0.45f, 0.67f);
    tick.lineTo(0.72f, 0.36f);
    disc.addPath(stroked(tick, 0.1f));
    disc.setUsingNonZeroWinding(false);
    return disc;
}

juce::Path circle() {
    juce::Path ring;
    ring.addEllipse(0.1f, 0.1f, 0.8f, 0.8f);
    return stroked(ring, 0.08f);
}

// A filled disc with a cross cut out of it.
juce::Path xmarkCircleFill() {
    juce::Path disc;
    disc.addEllipse(0.06f, 0.06f, 0.88f, 0.88f);
    juce::Path cross;
    cross.startNewSubPath(0.34f, 0.34f);
    cross.lineTo(0.66f, 0.66f);
    cross.startNewSubPath(0.66f, 0.34f);
    cross.lineTo(0.34f, 0.66f);
    disc.addPath(stroked(cross, 0.1f));
    disc.setUsingNonZeroWinding(false);
    return disc;
}

juce::Path magnifyingGlass() {
    juce::Path glass;
    glass.addEllipse(0.14f, 0.14f, 0.5f, 0.5f);
    // The lens has its centre at 0.39 and radius 0.25; this point is about 0.255 away along the
    // diagonal, so the handle starts on the rim.
    glass.startNewSubPath(0.57f, 0.57f);
    glass.lineTo(0.86f, 0.86f);
    return stroked(glass, 0.1f);
}

juce::Path plus() {
    juce::Path cross;
    cross.startNewSubPath(0.5f, 0.18f);
    cross.lineTo(0.5f, 0.82f);
    cross.startNewSubPath(0.18f, 0.5f);
    cross.lineTo(0.82f, 0.5f);
    return stroked(cross, 0.12f);
}

// The same bar as the level stroke of plus(), so the two icons match side by side.
juce::Path minus() {
    juce::Path bar;
    bar.startNewSubPath(0.18f, 0.5f);
    bar.lineTo(0.82f, 0.5f);
    return stroked(bar, 0.12f);
}

// An open circle turning anticlockwise, its arrow head at the top left.
juce::Path arrowCounterclockwise() {
    juce::Path arc;
    // Angles are in radians clockwise from the top, so the arc sweeps 4.7, about 269 degrees, and
    // leaves a quarter open.
    arc.addCentredArc(0.5f, 0.52f, 0.32f, 0.32f, 0.0f, -1.1f, 3.6f, true);
    auto shape = stroked(arc, 0.1f);
    juce::Path head;
    // The arc's starting point, about (0.215, 0.375), worked out from the same centre, radius and
    // angle; change them in both places or the head comes away from the arc.
    const juce::Point<float> tip(0.5f + 0.32f * std::sin(-1.1f), 0.52f - 0.32f * std::cos(-1.1f));
    head.addTriangle(tip.x - 0.16f, tip.y - 0.02f, tip.x + 0.08f, tip.y - 0.16f, tip.x + 0.06f, tip.y + 0.12f);
    shape.addPath(head);
    return shape;
}

using Maker = juce::Path (*)();
// The size is written out, so raise it with each entry added. Too small does not compile; too
// large leaves an entry with an empty name and a null maker, which path() would call for an empty
// name.
constexpr std::array<std::pair<std::string_view, Maker>, 29> symbols = {{
    {"eye", &eye},
    {"eye.slash", &eyeSlash},
    {"chevron.down", &chevronDown},
    {"chevron.up", &chevronUp},
    {"chevron.right", &chevronRight},
    {"cable.connector.horizontal", &cableConnector},
    {"cable.connector.slash", &cableConnectorSlash},
    {"pause.fill", &pauseFill},
    {"play.fill", &playFill},
    {"eraser", &eraser},
    {"exclamationmark.triangle.fill", &exclamationTriangleFill},
    {"pin.fill", &pinFill},
    {"pin.slash", &pinSlash},
    {"gearshape", &gearshape},
    {"gearshape.fill", &gearshapeFill},
    {"globe", &globe},
    {"arrow.up.left.and.arrow.down.right", &arrowsToCorners},
    {"rectangle.split.2x1", &rectangleSplit2x1},
    {"rectangle.split.1x2", &rectangleSplit1x2},
    {"arrow.left.arrow.right", &arrowLeftArrowRight},
    {"checkmark", &checkmark},
    {"checkmark.circle.fill", &checkmarkCircleFill},
    {"circle", &circle},
    {"chevron.left", &chevronLeft},
    {"xmark.circle.fill", &xmarkCircleFill},
    {"magnifyingglass", &magnifyingGlass},
    {"plus", &plus},
    {"minus", &minus},
    {"arrow.counterclockwise", &arrowCounterclockwise},
}};

} // namespace

juce::Path path(std::string_view name) {
    for (const auto& [symbol, make] : symbols) {
        // Names must match exactly, case included.
        if (symbol == name) return make();
    }
    return {};
}

std::vector<std::string_view> names() {
    std::vector<std::string_view> all;
    // The views refer to string literals, so they stay valid after the vector is gone.
    for (const auto& entry : symbols) all.push_back(entry.first);
    return all;
}

void draw(juce::Graphics& g, std::string_view name, juce::Rectangle<float> area, juce::Colour colour) {
    const juce::Path symbol = path(name);
    // An unknown name draws nothing and leaves the context's colour as it was.
    if (symbol.isEmpty() || area.isEmpty()) return;
    const float side = std::min(area.getWidth(), area.getHeight());
    const auto square = area.withSizeKeepingCentre(side, side);
    g.setColour(colour);
    // Scales before moving: in an area 40 by 20 at the origin the side is 20 and the square starts
    // at x 10, so 0.5 lands at 0.5 * 20 + 10 = 20, the area's centre.
    g.fillPath(symbol, juce::AffineTransform::scale(side).translated(square.getX(), square.getY()));
}

} // namespace torvane::SymbolIcons
