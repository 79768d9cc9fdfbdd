/*
 * Paints a channel box in one of two ways. Where the backdrop is known and the box lies on whole
 * pixels at scale one, the part that stays while values change is drawn once into an image,
 * copied, and the moving parts are drawn over it; otherwise the surface and all sections are
 * painted in place. The section painters take a Layer, so both ways run the same code. Whatever a
 * painter draws as still must also be copied by stillLayerOf and compared by sameStillLayer, or an
 * image with the old look stays on screen.
 */
#include "app/channels/ChannelBoxPainting.h"

#include "app/channels/DashboardRowPainting.h"
#include "app/channels/PanelSurface.h"
#include "ui/ClippedBlit.h"
#include "ui/SmallFills.h"
#include "ui/SymbolIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace torvane {
namespace {

// The outline of a rounded rectangle, as Graphics::drawRoundedRectangle strokes it: the stroke's
// shape (many small boxes of one size share a few) is made once, not at every paint.
void drawRoundedOutline(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, float thickness) {
    struct Outline {
        juce::Rectangle<float> area;
        float cornerSize = 0.0f;
        float thickness = 0.0f;
        // Part of the key because the curves are flattened to suit the scale: a stroke made for
        // scale 1 would look coarse at scale 2.
        float scale = 0.0f;
        juce::Path stroke;
    };
    // Shared by all boxes and changed without a lock, so painting has to stay on one thread.
    static std::array<Outline, 8> outlines;
    static std::size_t next = 0;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    for (const auto& outline : outlines) {
        // An empty stroke is never a hit: unused slots cannot match, and a shape whose stroke
        // comes out empty is made again at each call.
        if (outline.area == area && outline.cornerSize == cornerSize && outline.thickness == thickness &&
            outline.scale == scale && !outline.stroke.isEmpty()) {
            g.fillPath(outline.stroke);
            return;
        }
    }
    // Slots are replaced in turn, however recently they were used: after slot 7, next becomes (7 +
    // 1) % 8 = 0, so a ninth distinct outline takes the place of the first.
    auto& outline = outlines[next];
    next = (next + 1) % outlines.size();
    juce::Path shape;
    shape.addRoundedRectangle(area, cornerSize);
    // The key goes in with an empty path, which drops the old stroke before the new one is made in
    // the slot itself.
    outline = {area, cornerSize, thickness, scale, {}};
    juce::PathStrokeType(thickness).createStrokedPath(outline.stroke, shape, {}, scale);
    g.fillPath(outline.stroke);
}

// What a part of the box paints: all of it in place, or, where the box is blitted, the layer that
// stays while its values change (kept as an image) or the values drawn over that layer.
enum class Layer { all, still, moving };

// With Layer::all both this and paintsMoving are true, so one pass of a painter draws its still
// and its moving parts.
bool paintsStill(Layer layer) { return layer != Layer::moving; }
bool paintsMoving(Layer layer) { return layer != Layer::still; }

// The channel number is the header's only still part. In one pass it is drawn after the label; in
// two it comes with the image and so lies under the label.
void paintHeader(juce::Graphics& g, const ChannelBoxModel::Header& header, const ChannelBoxPaintOptions& options,
                 Layer layer) {
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(header.bounds.getSmallestIntegerContainer());
    if (options.paintsLabel && paintsMoving(layer)) header.label.paint(g);
    if (header.channelNumber && paintsStill(layer)) header.channelNumber->paint(g);
    if (!paintsMoving(layer)) return;
    if (header.dot) {
        g.setColour(header.dotColour);
        fillWithinBounds(g, *header.dot, [&] { g.fillEllipse(*header.dot); });
    }
    if (header.eyeButton && options.paintsEye) {
        SymbolIcons::draw(g, header.eyeSymbol,
                          header.eyeButton->withSizeKeepingCentre(header.eyeSymbolSize, header.eyeSymbolSize),
                          header.eyeColour);
    }
}

void paintProgramRow(juce::Graphics& g, const ChannelBoxModel::ProgramRow& row, Layer layer) {
    if (paintsStill(layer)) {
        g.setColour(row.chipFill);
        g.fillRoundedRectangle(row.chip, 4.0f);
        g.setColour(row.chipBorder);
        // The stroke straddles its path by half its thickness, so an inset of 0.4 keeps a 0.8 line
        // inside the chip: with the chip's left edge at 10, the path runs at 10.4 and the line
        // covers 10.0 to 10.8.
        drawRoundedOutline(g, row.chip.reduced(0.4f), 4.0f, 0.8f);
    }
    if (paintsMoving(layer)) {
        for (const auto& text : row.texts) text.paint(g);
    }
}

void paintNoteSection(juce::Graphics& g, const ChannelBoxModel::NoteSection& section, Layer layer) {
    juce::Graphics::ScopedSaveState clip(g);
    if (paintsStill(layer)) {
        g.setColour(section.fill);
        g.fillRoundedRectangle(section.bounds, 6.0f);
    }
    // What the section holds lies inside its padding, clear of the rounded corners.
    g.reduceClipRegion(section.bounds.getSmallestIntegerContainer());
    if (paintsMoving(layer)) {
        if (section.heading) section.heading->paint(g);
        if (section.heldSummary) section.heldSummary->paint(g);
        section.note.paint(g);
    }
    // Rows have still and moving parts of their own, so they are visited in either layer and the
    // choice is handed on to paintDashboardRow.
    const auto rowLayer = layer == Layer::all ? DashboardRowLayer::all
                          : layer == Layer::still ? DashboardRowLayer::still
                                                  : DashboardRowLayer::moving;
    for (const auto& item : section.rows) {
        // A meter's new value repaints its row alone: the others are not laid out again to be clipped away.
        if (!g.clipRegionIntersects(item.area.getSmallestIntegerContainer().expanded(1))) continue;
        std::visit([&](const auto& row) { paintDashboardRow(g, row, item.area, rowLayer); }, item.row);
    }
}

// The ground and border are still, the placeholder and the event lines moving. The clip is
// narrowed only for the latter, which keeps long lines from running out of the list.
void paintEventList(juce::Graphics& g, const ChannelBoxModel::EventList& list, Layer layer) {
    if (list.bounds.isEmpty()) return;
    juce::Graphics::ScopedSaveState clip(g);
    if (paintsStill(layer)) {
        g.setColour(list.fill);
        g.fillRoundedRectangle(list.bounds, 6.0f);
        g.setColour(list.border);
        drawRoundedOutline(g, list.bounds.reduced(0.4f), 6.0f, 0.8f);
    }
    if (!paintsMoving(layer)) return;
    g.reduceClipRegion(list.bounds.getSmallestIntegerContainer());
    if (list.placeholder) list.placeholder->paint(g);
    for (const auto& line : list.lines) {
        g.setColour(line.markerColour);
        fillSmallRoundedRectangle(g, line.marker, 1.5f);
        line.text.paint(g);
    }
}

// The sections of the box the clip meets, the surface aside.
void paintSections(juce::Graphics& g, const ChannelBoxModel& box, const ChannelBoxPaintOptions& options, Layer layer) {
    // Rounded outwards, so a section that covers only a fraction of a pixel in the clip still
    // counts as met.
    const auto visible = [&](juce::Rectangle<float> area) { return g.clipRegionIntersects(area.getSmallestIntegerContainer()); };
    if (visible(box.header.bounds)) paintHeader(g, box.header, options, layer);
    if (box.programRow && visible(box.programRow->bounds)) paintProgramRow(g, *box.programRow, layer);
    if (visible(box.noteSection.bounds)) paintNoteSection(g, box.noteSection, layer);
    if (box.eventList && visible(box.eventList->bounds)) paintEventList(g, *box.eventList, layer);
}

PanelSurface panelSurfaceOf(const ChannelBoxModel::Surface& surface) {
    const auto bounds = surface.bounds;
    // The glow over the gradient is the gradient of the glowing end colours: one pass, not two.
    return {bounds, surface.gradientStart.overlaidWith(surface.glow), bounds.getTopLeft(),
            surface.gradientEnd.overlaidWith(surface.glow), bounds.getBottomRight(), surface.border,
            surface.borderWidth, 8.0f};
}

// A meter row with only what the still layer paints of it.
ChannelBoxModel::DashboardRowItem stillRowOf(const ChannelBoxModel::DashboardRowItem& item) {
    // The tooltip is left at its default, so rows that differ only in their help have equal still
    // parts. The area is kept because it decides where the still parts are drawn.
    ChannelBoxModel::DashboardRowItem row;
    row.area = item.area;
    // Each kind of row has its own stillPartOf; wrapping the result in DashboardRowModel gives the
    // visitor the single return type that std::visit requires.
    row.row = std::visit([](const auto& model) { return ChannelBoxModel::DashboardRowModel(stillPartOf(model)); },
                         item.row);
    return row;
}

// Whether the box's still layer can be copied one pixel to one point.
bool blitsStillLayer(juce::Graphics& g, const ChannelBoxModel& box) {
    // A box at x = 10.5 fails, since floor gives 10: its edges would fall between pixels, where a
    // plain copy cannot put them. Any scale other than 1 fails too, as does an empty box.
    const auto b = box.surface.bounds;
    const auto whole = [](float v) { return std::floor(v) == v; };
    return g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f && whole(b.getX()) && whole(b.getY()) &&
           whole(b.getWidth()) && whole(b.getHeight()) && !b.isEmpty();
}

} // namespace

// Label, dot, eye, texts, event lines and opacity keep their defaults, so changes to them leave
// the result equal. The meter rows keep their number and order, which lets the comparisons below
// pair them by index.
ChannelBoxModel stillLayerOf(const ChannelBoxModel& box) {
    ChannelBoxModel still;
    still.metrics = box.metrics;
    still.surface = box.surface;
    still.header.bounds = box.header.bounds;
    still.header.channelNumber = box.header.channelNumber;
    if (box.programRow) {
        still.programRow = ChannelBoxModel::ProgramRow{box.programRow->bounds, box.programRow->chip,
                                                       box.programRow->chipFill, box.programRow->chipBorder, {}};
    }
    still.noteSection.bounds = box.noteSection.bounds;
    still.noteSection.fill = box.noteSection.fill;
    for (const auto& item : box.noteSection.rows) still.noteSection.rows.push_back(stillRowOf(item));
    if (box.eventList) {
        still.eventList = ChannelBoxModel::EventList{box.eventList->bounds, box.eventList->fill, box.eventList->border,
                                                     std::nullopt, {}};
    }
    return still;
}

bool sameStillLayer(const ChannelBoxModel& a, const ChannelBoxModel& b) {
    // Gathers only the still fields of the optional row. An absent row gives nullopt, which equals
    // only another nullopt, so a row that appears or goes counts as a change without a check of
    // its own.
    const auto program = [](const ChannelBoxModel& box) {
        const auto& row = box.programRow;
        return row ? std::optional(std::tuple(row->bounds, row->chip, row->chipFill, row->chipBorder)) : std::nullopt;
    };
    const auto events = [](const ChannelBoxModel& box) {
        const auto& list = box.eventList;
        return list ? std::optional(std::tuple(list->bounds, list->fill, list->border)) : std::nullopt;
    };
    // The row counts are compared here, before the loop indexes both lists with the same i.
    if (a.metrics != b.metrics || a.surface != b.surface || a.header.bounds != b.header.bounds ||
        a.header.channelNumber != b.header.channelNumber || program(a) != program(b) ||
        a.noteSection.bounds != b.noteSection.bounds || a.noteSection.fill != b.noteSection.fill ||
        events(a) != events(b) || a.noteSection.rows.size() != b.noteSection.rows.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.noteSection.rows.size(); ++i) {
        const auto& row = a.noteSection.rows[i];
        const auto& other = b.noteSection.rows[i];
        // Rows equal in full are settled by the first test; the reduced copies are built only for
        // rows that differ somewhere, perhaps in a moving value alone.
        if (row != other && stillRowOf(row) != stillRowOf(other)) return false;
    }
    return true;
}

// Compares nothing but the listed rows, so it answers correctly only if those rows are all that
// changed since the still layer was made. After any other change, sameStillLayer is the test to
// use.
bool stillLayerHolds(const ChannelBoxModel& still, const ChannelBoxModel& box,
                     const std::vector<juce::Rectangle<int>>& changedRows) {
    const auto& stillRows = still.noteSection.rows;
    const auto& rows = box.noteSection.rows;
    if (stillRows.size() != rows.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Must round and widen just as the caller's areas do, since they are matched by equality:
        // a row at (8.5, 20) sized 100 by 18.5 becomes (7, 19) sized 103 by 21. A row that finds
        // no match is skipped as unchanged.
        const auto area = rows[i].area.getSmallestIntegerContainer().expanded(1);
        if (std::find(changedRows.begin(), changedRows.end(), area) == changedRows.end()) continue;
        if (stillRows[i] != stillRowOf(rows[i])) return false;
    }
    return true;
}

void paintChannelBox(juce::Graphics& g, const ChannelBoxModel& box, ChannelBoxPaintOptions options) {
    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(box.surface.bounds.getSmallestIntegerContainer());
    const bool layer = options.appliesOpacity && box.opacity < 1.0f;
    // Dropped under a transparency layer, where an opaque backdrop would be blended along with the
    // box and tint what lies behind it.
    const auto backdrop = layer ? std::nullopt : options.backdrop;
    if (backdrop && options.cachesSurface && options.stillLayers && blitsStillLayer(g, box)) {
        // Opaque over a known colour: what stays is copied, and only the values are drawn over it.
        const auto& place = options.windowPlace;
        // Declared outside the expression so that a still layer made here lives as long as the
        // reference to it.
        std::optional<ChannelBoxModel> made;
        const auto& still = options.stillLayer ? *options.stillLayer : made.emplace(stillLayerOf(box));
        // The record holds no model to compare, so it is used only with a still layer the caller
        // keeps, and the caller must clear it when that layer changes.
        auto* found = options.stillLayer ? options.foundStillImage : nullptr;
        const juce::Image* image = nullptr;
        if (found && found->image && found->backdrop == *backdrop && found->place == place) {
            image = found->image;
        } else {
            // Default options will do here, as the label and the eye they govern belong to the
            // moving layer.
            image = options.stillLayers->imageFor(still, *backdrop, place, [&](juce::Graphics& painter) {
                paintOpaquePanelSurface(painter, panelSurfaceOf(still.surface), *backdrop);
                paintSections(painter, still, {}, Layer::still);
            });
            // Written after each lookup, even when the image is null, so no earlier pointer is
            // left behind; a null one makes the next paint look again.
            if (found) *found = {image, *backdrop, place};
        }
        if (image) {
            // Turns the window position into one in the box's own coordinates: shown at (300, 45)
            // with origin (300, 40) gives (0, 5).
            const auto at = place.shown.getPosition() - place.origin;
            copyOpaqueImageWithinClip(g, *image, at.x, at.y);
            // Reached only with an image in place. Without one, control falls through to the full
            // painting below.
            paintSections(g, box, options, Layer::moving);
            return;
        }
    }
    // All that is painted up to endTransparencyLayer is blended as one picture, so overlapping
    // parts do not show through each other.
    if (layer) g.beginTransparencyLayer(box.opacity);
    const auto panel = panelSurfaceOf(box.surface);
    if (backdrop && options.cachesSurface) {
        paintOpaquePanelSurface(g, panel, *backdrop);
    } else {
        // The ordinary surface need not cover its corners, so the backdrop goes down first to keep
        // the result opaque.
        if (backdrop) g.fillAll(*backdrop);
        paintPanelSurface(g, panel, options.cachesSurface);
    }
    paintSections(g, box, options, Layer::all);
    if (layer) g.endTransparencyLayer();
}

} // namespace torvane
