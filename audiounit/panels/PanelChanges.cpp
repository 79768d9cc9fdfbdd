/*
 * Compares two models of the same card or panel and collects the rectangles to repaint so that the
 * picture of the first becomes that of the second. Each comparison starts with the traits the rest
 * relies on, such as geometry and fill, and answers with `whole` when one of them differs. Past
 * that check the boxes of both models are equal, so the old model's box stands for both. The
 * remaining parts then go through a Collector, which writes old and new places into the result's
 * area list.
 */
#include "audiounit/panels/PanelChanges.h"

#include <algorithm>

#include "ui/FloatPoints.h"

namespace torvane {
namespace {

using juce::Rectangle;

// Antialiased edges reach a little past the rectangles the models give.
constexpr float bleed = 2.0f;

// The square a dot covers together with its shadow: a diameter of 9 and a shadow radius of 4 give
// 17 on a side, before the bleed is added.
Rectangle<float> reach(const PaintedDot& dot) {
    return Rectangle<float>(dot.diameter, dot.diameter).withCentre(dot.centre).expanded(dot.shadowRadius);
}

// Holds only a reference to the PanelChanges it fills, so that object must outlive it. Its
// comparing helpers add nothing when the two values are equal.
class Collector {
public:
    explicit Collector(PanelChanges& changes) : changes_(changes) {}

    // Nothing is merged, so the list can hold overlapping rectangles, as the strips and corner
    // squares of addFrame do.
    void add(Rectangle<float> area) { changes_.areas.addWithoutMerging(area.expanded(bleed)); }
    template <typename T>
    void ifChanged(const T& before, const T& after, Rectangle<float> area) {
        if (!(before == after)) add(area);
    }
    // A text that appears adds its new place only; one that vanishes adds its old place only, so
    // that it gets erased.
    void text(const std::optional<PaintedText>& before, const std::optional<PaintedText>& after) {
        if (before == after) return;
        if (before) add(before->area);
        if (after) add(after->area);
    }
    void text(const PaintedText& before, const PaintedText& after) {
        if (before == after) return;
        add(before.area);
        add(after.area);
    }
    void dot(const PaintedDot& before, const PaintedDot& after) {
        if (before == after) return;
        add(reach(before));
        add(reach(after));
    }
    // Rows placed one under another: each changed row, old and new place.
    template <typename Row, typename AreaOf>
    void rows(const std::vector<Row>& before, const std::vector<Row>& after, AreaOf areaOf) {
        // Rows are paired by index: with three rows before and two after, the first two pairs are
        // compared and the third row's old area is added. A row inserted at the front therefore
        // shifts the pairing of those behind it.
        const auto count = std::max(before.size(), after.size());
        for (std::size_t i = 0; i < count; ++i) {
            const Row* a = i < before.size() ? &before[i] : nullptr;
            const Row* b = i < after.size() ? &after[i] : nullptr;
            if (a && b && *a == *b) continue;
            if (a) add(areaOf(*a));
            if (b) add(areaOf(*b));
        }
    }

private:
    PanelChanges& changes_;
};

PanelChanges everything() {
    PanelChanges changes;
    changes.whole = true;
    return changes;
}

// A card's glow and border changed, its fill did not: the ring from the glow's reach outside to just
// inside the border, corners whole.
void addFrame(Collector& c, Rectangle<float> card, float cornerRadius, float glowReach, float borderWidth) {
    const auto outer = card.expanded(glowReach + 1.0f);
    const float inset = borderWidth + 1.0f;
    // With a glow reach of 8, a border of 1.25 and a corner radius of 6, the strips are 9 + 2.25 =
    // 11.25 deep and the corner squares 9 + 6 = 15 on a side, so the curve of the border lies
    // inside the squares.
    const float side = glowReach + 1.0f + std::max(inset, cornerRadius);
    c.add(outer.withHeight(glowReach + 1.0f + inset));
    c.add(outer.withTop(card.getBottom() - inset));
    c.add(outer.withWidth(glowReach + 1.0f + inset));
    c.add(outer.withLeft(card.getRight() - inset));
    for (const auto corner : {outer.getTopLeft(), outer.getTopRight() - juce::Point<float>(side, 0.0f), outer.getBottomLeft() - juce::Point<float>(0.0f, side),
                              outer.getBottomRight() - juce::Point<float>(side, side)}) {
        c.add({corner.x, corner.y, side, side});
    }
}

// Whether two card looks differ in their glow and border only.
bool onlyFrameDiffers(const MonitorCardStyle& a, const MonitorCardStyle& b) {
    // Also true when the looks are equal; addCardFrameIfRestyled tells that case apart.
    return a.background == b.background && a.opacity == b.opacity;
}

// A card whose glow or border changed: its frame ring, as wide as the wider of the two looks.
void addCardFrameIfRestyled(Collector& c, juce::Rectangle<float> card, const MonitorCardStyle& a, const MonitorCardStyle& b) {
    if (a == b) return;
    // The larger glow counts in both directions: when it shrinks from 8 to 0, the old glow outside
    // the card still has to be erased.
    addFrame(c, card, f(MultiChannelMonitorModel::cardCorner), std::max(a.glowRadius, b.glowRadius),
             std::max(a.borderWidth, b.borderWidth));
}

} // namespace

PanelChanges PanelChanges::between(const ColumnCardModel& a, const ColumnCardModel& b) {
    if (a.channel != b.channel || a.card != b.card || !onlyFrameDiffers(a.style, b.style) || a.programBox != b.programBox ||
        a.programBorder != b.programBorder || a.noteBox != b.noteBox || a.eventBox != b.eventBox || a.eventBorder != b.eventBorder ||
        a.presentation != b.presentation) {
        return everything();
    }
    PanelChanges changes;
    Collector c(changes);
    addCardFrameIfRestyled(c, a.card, a.style, b.style);
    c.text(a.title, b.title);
    c.dot(a.dot, b.dot);
    c.text(a.name, b.name);
    c.ifChanged(a.programTexts, b.programTexts, a.programBox);
    // Dot, badge and note share one box, so a change to one of them repaints the block once.
    if (!(a.noteDot == b.noteDot) || !(a.badge == b.badge) || !(a.note == b.note)) c.add(a.noteBox);
    c.rows(a.meters, b.meters, [](const PlacedMeter& meter) { return meter.area; });
    if (!(a.events == b.events) || a.emptyEvents != b.emptyEvents) c.add(a.eventBox);
    return changes;
}

PanelChanges PanelChanges::between(const RowCardModel& a, const RowCardModel& b) {
    if (a.channel != b.channel || a.card != b.card || !onlyFrameDiffers(a.style, b.style) || a.identity != b.identity || a.gridClip != b.gridClip ||
        a.presentation != b.presentation) {
        return everything();
    }
    PanelChanges changes;
    Collector c(changes);
    addCardFrameIfRestyled(c, a.card, a.style, b.style);
    // Unlike the tiles, the parts of the identity side are not tracked singly: whichever changed,
    // the whole side is repainted.
    if (!(a.title == b.title) || a.name != b.name || !(a.dot == b.dot) || !(a.note == b.note) || !(a.program == b.program) ||
        !(a.velocityText == b.velocityText) || a.velocityBar != b.velocityBar || a.velocityFraction != b.velocityFraction) {
        c.add(a.identity);
    }
    c.rows(a.tiles, b.tiles, [](const PlacedMeter& tile) { return tile.area; });
    return changes;
}

PanelChanges PanelChanges::between(const SelectedChannelMonitorModel& a, const SelectedChannelMonitorModel& b) {
    // Fields that painting does not read, such as the tooltip, the identity area, the row capacity
    // and the accessibility texts, are left out, so a change in those alone yields none().
    if (a.panel != b.panel || a.cornerRadius != b.cornerRadius || a.outline != b.outline || a.outlineWidth != b.outlineWidth || a.tint != b.tint ||
        a.glow != b.glow || a.glowRadius != b.glowRadius || a.showsPersistentChannelState != b.showsPersistentChannelState ||
        a.programLine != b.programLine || a.programBorder != b.programBorder || a.statusBlock != b.statusBlock || a.eventBox != b.eventBox) {
        return everything();
    }
    PanelChanges changes;
    Collector c(changes);
    c.ifChanged(a.programTexts, b.programTexts, a.programLine);
    c.dot(a.dot, b.dot);
    c.text(a.caption, b.caption);
    c.text(a.heldSummary, b.heldSummary);
    c.text(a.note, b.note);
    c.rows(a.bars, b.bars, [](const auto& bar) { return bar.first; });
    c.rows(a.controllers, b.controllers, [](const auto& row) { return row.first; });
    if (!(a.events == b.events) || a.dividers != b.dividers || a.emptyText != b.emptyText) c.add(a.eventBox);
    return changes;
}

} // namespace torvane
