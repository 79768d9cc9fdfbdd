#include "app/channels/ChannelBoxPainting.h"

#include "app/channels/DashboardRowPainting.h"
#include "app/channels/PanelSurface.h"
#include "ui/SymbolIcons.h"

#include <array>

namespace torvane {
namespace {

void paintSurface(juce::Graphics& g, const ChannelBoxModel::Surface& surface, bool cached,
                  std::optional<juce::Colour> backdrop) {
    const auto bounds = surface.bounds;
    // The glow over the gradient is the gradient of the glowing end colours: one pass, not two.
    const PanelSurface panel{bounds, surface.gradientStart.overlaidWith(surface.glow), bounds.getTopLeft(),
                             surface.gradientEnd.overlaidWith(surface.glow), bounds.getBottomRight(), surface.border,
                             surface.borderWidth, 8.0f};
    if (backdrop && cached) {
        paintOpaquePanelSurface(g, panel, *backdrop);
        return;
    }
    if (backdrop) g.fillAll(*backdrop);
    paintPanelSurface(g, panel, cached);
}

// The outline of a rounded rectangle, as Graphics::drawRoundedRectangle strokes it: the stroke's
// shape (many small boxes of one size share a few) is made once, not at every paint.
void drawRoundedOutline(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float thickness) {
    struct Outline {
        juce::Rectangle<float> area;
        float cornerSize = 0.0f;
        float thickness = 0.0f;
        float scale = 0.0f;
        juce::Path stroke;
    };
    static std::array<Outline, 8> outlines;
    static std::size_t next = 0;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    for (const auto& outline : outlines) {
        if (outline.area == area && outline.cornerSize == cornerSize && outline.thickness == thickness &&
            outline.scale == scale && !outline.stroke.isEmpty()) {
            g.fillPath(outline.stroke);
            return;
        }
    }
    auto& outline = outlines[next];
    next = (next + 1) % outlines.size();
    juce::Path shape;
    shape.addRoundedRectangle(area, cornerSize);
    outline = {area, cornerSize, thickness, scale, {}};
    juce::PathStrokeType(thickness).createStrokedPath(outline.stroke, shape, {}, scale);
    g.fillPath(outline.stroke);
}

void paintHeader(juce::Graphics& g, const ChannelBoxModel::Header& header, const ChannelBoxPaintOptions& options) {
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(header.bounds.getSmallestIntegerContainer());
    if (options.paintsLabel) header.label.paint(g);
    if (header.channelNumber) header.channelNumber->paint(g);
    if (header.dot) {
        g.setColour(header.dotColour);
        g.fillEllipse(*header.dot);
    }
    if (header.eyeButton && options.paintsEye) {
        SymbolIcons::draw(g, header.eyeSymbol,
                          header.eyeButton->withSizeKeepingCentre(header.eyeSymbolSize, header.eyeSymbolSize),
                          header.eyeColour);
    }
}

void paintProgramRow(juce::Graphics& g, const ChannelBoxModel::ProgramRow& row) {
    g.setColour(row.chipFill);
    g.fillRoundedRectangle(row.chip, 4.0f);
    g.setColour(row.chipBorder);
    drawRoundedOutline(g, row.chip.reduced(0.4f), 4.0f, 0.8f);
    for (const auto& text : row.texts) text.paint(g);
}

void paintNoteSection(juce::Graphics& g, const ChannelBoxModel::NoteSection& section) {
    juce::Graphics::ScopedSaveState clip(g);
    g.setColour(section.fill);
    g.fillRoundedRectangle(section.bounds, 6.0f);
    // What the section holds lies inside its padding, clear of the rounded corners.
    g.reduceClipRegion(section.bounds.getSmallestIntegerContainer());
    if (section.heading) section.heading->paint(g);
    if (section.heldSummary) section.heldSummary->paint(g);
    section.note.paint(g);
    for (const auto& item : section.rows) {
        // A meter's new value repaints its row alone: the others are not laid out again to be clipped away.
        if (!g.clipRegionIntersects(item.area.getSmallestIntegerContainer().expanded(2))) continue;
        std::visit([&](const auto& row) { paintDashboardRow(g, row, item.area); }, item.row);
    }
}

void paintEventList(juce::Graphics& g, const ChannelBoxModel::EventList& list) {
    if (list.bounds.isEmpty()) return;
    juce::Graphics::ScopedSaveState clip(g);
    g.setColour(list.fill);
    g.fillRoundedRectangle(list.bounds, 6.0f);
    g.setColour(list.border);
    drawRoundedOutline(g, list.bounds.reduced(0.4f), 6.0f, 0.8f);
    g.reduceClipRegion(list.bounds.getSmallestIntegerContainer());
    if (list.placeholder) list.placeholder->paint(g);
    for (const auto& line : list.lines) {
        g.setColour(line.markerColour);
        g.fillRoundedRectangle(line.marker, 1.5f);
        line.text.paint(g);
    }
}

} // namespace

void paintChannelBox(juce::Graphics& g, const ChannelBoxModel& box, ChannelBoxPaintOptions options) {
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(box.surface.bounds.getSmallestIntegerContainer());
    const bool layer = options.appliesOpacity && box.opacity < 1.0f;
    if (layer) g.beginTransparencyLayer(box.opacity);
    paintSurface(g, box.surface, options.cachesSurface, layer ? std::nullopt : options.backdrop);
    const auto visible = [&](juce::Rectangle<float> area) { return g.clipRegionIntersects(area.getSmallestIntegerContainer()); };
    if (visible(box.header.bounds)) paintHeader(g, box.header, options);
    if (box.programRow && visible(box.programRow->bounds)) paintProgramRow(g, *box.programRow);
    if (visible(box.noteSection.bounds)) paintNoteSection(g, box.noteSection);
    if (box.eventList && visible(box.eventList->bounds)) paintEventList(g, *box.eventList);
    if (layer) g.endTransparencyLayer();
}

} // namespace torvane
