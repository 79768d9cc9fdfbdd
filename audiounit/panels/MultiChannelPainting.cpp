/*
 * Paints channel cards, as columns or rows, from models whose rectangles, texts and colours are
 * already laid out. A column card is painted in stages, glow, body, border and content, so that a
 * caller can keep the result of some stages and repaint the rest. ColumnStillContent::of picks the
 * content parts that can be painted ahead, paintColumnCardStillContent paints them, and
 * paintColumnCardContent, given the same selection, leaves them out. Meter rows split into track
 * and value for the same purpose. Card opacity reaches the frame through its colours and the
 * content through a transparency layer.
 */
#include "audiounit/panels/MultiChannelPainting.h"

#include <algorithm>
#include <cmath>

#include "audiounit/panels/ShapePictures.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using juce::Rectangle;
// Any presentation other than standalone takes the matrix size.
float paintedSize(MultiChannelMonitorPresentation p, float standaloneSize, float matrixSize) {
    return p == MultiChannelMonitorPresentation::standalone ? standaloneSize : matrixSize;
}

// The corner is half the shorter side, so a bar narrower than it is high stays a valid shape: 2
// wide and 5 high gives a corner of 1, not 2.5. An empty width or a fully transparent colour draws
// nothing. Without `shapes` the path is filled directly.
void capsule(juce::Graphics& g, Rectangle<float> area, juce::Colour colour, ShapePictures* shapes = nullptr) {
    if (area.getWidth() <= 0.0f || colour.getAlpha() == 0) return;
    const float corner = std::min(area.getHeight(), area.getWidth()) / 2.0f;
    // JUCE fills a shape cut by the clip's edge a little differently there: only a shape the clip
    // holds whole is blended from its picture.
    if (shapes && g.getClipBounds().contains(area.getSmallestIntegerContainer().expanded(1))) {
        shapes->fillRoundedRectangle(g, area, corner, colour);
        return;
    }
    g.setColour(colour);
    g.fillRoundedRectangle(area, corner);
}

// The text is drawn as given even without data; `hasData` only chooses the bright or the dim
// colour. A placeholder therefore has to be in `text` already.
void valueText(juce::Graphics& g, const std::string& text, Rectangle<float> area, bool hasData, float size) {
    PaintedText painted = textLine(text, size, FontWeight::bold, area,
                                   hasData ? withOpacity(MIDIPalette::white92(), 0.86) : withOpacity(MIDIPalette::white58(), 0.38), 0.9f,
                                   juce::Justification::centredRight);
    painted.paint(g);
}

} // namespace

// Opacity is multiplied into each colour instead of using a layer, so glow, fill and border fade
// separately. The glow goes first, to lie under the fill. The border is stroked along its centre
// line, so the rectangle is inset by half the border width to keep the stroke inside the card: a
// width of 1 insets by 0.5.
void paintCardFrame(juce::Graphics& g, Rectangle<float> card, const MonitorCardStyle& style, float cornerRadius) {
    paintCardGlow(g, card, cornerRadius, style.glow.withMultipliedAlpha(style.opacity), style.glowRadius);
    g.setColour(style.background.withMultipliedAlpha(style.opacity));
    g.fillRoundedRectangle(card, cornerRadius);
    g.setColour(style.border.withMultipliedAlpha(style.opacity));
    g.drawRoundedRectangle(card.reduced(style.borderWidth / 2.0f), cornerRadius, style.borderWidth);
}

void paintMeterRow(juce::Graphics& g, Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation p) {
    paintMeterRowParts(g, area, meter, p, MeterRowParts::all);
}

// In each branch the track is drawn before the value, so a `track` call followed by a `value` call
// paints in the same order as one `all` call. The track part reads only the area and the two type
// flags of the meter, which is what lets stillPartOf pass an otherwise empty meter. Keep it that
// way when changing a track.
void paintMeterRowParts(juce::Graphics& g, Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation p, MeterRowParts parts, ShapePictures* shapes) {
    const bool track = parts != MeterRowParts::value;
    const bool value = parts != MeterRowParts::track;
    const auto row = area.reduced(2.0f, 0.0f);
    // This is the width of the whole area, while the bar starts 2 units inside it. For an area 100
    // wide at x 0, a bend or switch bar is 100 - 40 = 60 long and spans 2 to 62, and its 32 unit
    // value field spans 66 to 98, leaving a gap of 4. The plain meter below has a bar from 2 to 68
    // and its value from 72 to 98. Bars never get shorter than 16.
    const float inner = area.getWidth();
    if (meter.isPitchBend) {
        const float length = std::max(inner - 40.0f, 16.0f);
        const auto bar = Rectangle<float>(row.getX(), row.getCentreY() - 2.5f, length, 5.0f);
        const float half = length / 2.0f;
        if (track) {
            capsule(g, bar, juce::Colours::white.withAlpha(0.045f), shapes);
            g.setColour(withOpacity(MIDIPalette::white58(), 0.44));
            g.fillRect(bar.getX() + half, bar.getY(), 1.0f, 5.0f);
        }
        if (!value) return;
        // Bend runs from the centre outwards. With a length of 60, half is 30: a fraction of 0.5
        // fills 15 units to the right of the centre, and -0.5 starts 15 units left of it and ends
        // there. Exactly zero draws no fill, only the centre mark of the track.
        const float fraction = f(std::clamp(meter.fraction, -1.0, 1.0));
        if (meter.hasData && fraction != 0.0f) {
            const float w = std::max(std::abs(fraction) * half, 2.0f);
            const float x = fraction > 0.0f ? bar.getX() + half : bar.getX() + half - std::abs(fraction) * half;
            capsule(g, {x, bar.getY(), w, 5.0f}, withOpacity(meter.accent, 0.78), shapes);
        }
        valueText(g, meter.valueText, {row.getRight() - 32.0f, row.getY(), 32.0f, row.getHeight()}, meter.hasData, paintedSize(p, 9, 9.5));
        return;
    }
    if (meter.isSwitchValue) {
        const float length = std::max(inner - 40.0f, 16.0f);
        const auto bar = Rectangle<float>(row.getX(), row.getCentreY() - 2.5f, length, 5.0f);
        if (track) capsule(g, bar, juce::Colours::white.withAlpha(0.045f), shapes);
        if (!value) return;
        // The lit state of the pill comes from the text being exactly "ON", not from the fraction,
        // which only sets the length of the bar. Changing the wording in the model changes the
        // look here.
        const bool on = meter.hasData && meter.valueText == "ON";
        // Negative fractions become zero and those above 1 are capped. The fill then has two
        // minimum widths, 2 at zero and 4 above it, so a small value still looks different from
        // none: with a length of 60, a fraction of 0.02 would be 1.2 wide and is drawn 4 wide.
        const float fraction = meter.fraction > 0.0 ? f(std::min(meter.fraction, 1.0)) : 0.0f;
        if (meter.hasData) capsule(g, bar.withWidth(std::max(length * fraction, fraction == 0.0f ? 2.0f : 4.0f)), withOpacity(meter.accent, 0.78), shapes);
        const auto pill = Rectangle<float>(row.getRight() - 32.0f, row.getCentreY() - 8.0f, 32.0f, 16.0f);
        juce::Colour fill, border, text;
        if (!meter.hasData) {
            fill = juce::Colours::white.withAlpha(0.035f);
            border = juce::Colours::white.withAlpha(0.07f);
            text = withOpacity(MIDIPalette::white58(), 0.38);
        } else {
            fill = withOpacity(meter.accent, on ? 0.46 : 0.12);
            border = withOpacity(meter.accent, on ? 0.72 : 0.22);
            text = withOpacity(MIDIPalette::white92(), 0.92);
        }
        g.setColour(fill);
        g.fillRoundedRectangle(pill, 7.0f);
        g.setColour(border);
        g.drawRoundedRectangle(pill.reduced(0.5f), 7.0f, 1.0f);
        textLine(meter.hasData ? meter.valueText : "--", paintedSize(p, 8.5, 9), FontWeight::heavy, pill, text, 0.9f, juce::Justification::centred)
            .paint(g);
        return;
    }
    const float length = std::max(inner - 34.0f, 16.0f);
    const auto bar = Rectangle<float>(row.getX(), row.getCentreY() - 2.5f, length, 5.0f);
    if (track) capsule(g, bar, juce::Colours::white.withAlpha(0.045f), shapes);
    if (!value) return;
    // Unlike the switch, this meter has one minimum width: with data, a fraction of zero still
    // shows a stub of 2 units.
    const float fraction = f(std::clamp(meter.fraction, 0.0, 1.0));
    if (meter.hasData) capsule(g, bar.withWidth(std::max(length * fraction, 2.0f)), withOpacity(meter.accent, 0.78), shapes);
    valueText(g, meter.valueText, {row.getRight() - 26.0f, row.getY(), 26.0f, row.getHeight()}, meter.hasData, paintedSize(p, 9, 9.5));
}

void paintMeterTile(juce::Graphics& g, Rectangle<float> area, const MeterSpec& meter, MultiChannelMonitorPresentation p) {
    if (meter.id.empty()) return;  // a blank tile keeps its place
    g.setColour(withOpacity(meter.accent, meter.hasData ? 0.115 : 0.044));
    g.fillRoundedRectangle(area, 6.0f);
    g.setColour(withOpacity(meter.accent, meter.hasData ? 0.28 : 0.12));
    g.drawRoundedRectangle(area.reduced(0.35f), 6.0f, 0.7f);
    const auto content = area.reduced(5.0f, 3.0f);
    const float size = paintedSize(p, 9, 9.5);
    const auto font = AppTypography::font(size, FontWeight::bold);
    const float textHeight = font.height();
    // Centres the text line, a gap of 3 and the bar of 4 as one block. With a content height of 24
    // and a text height of 11, 24 - 18 = 6 is left over and the block starts 3 down. When the tile
    // is too low the block starts at the top edge.
    const float top = content.getY() + std::max(0.0f, (content.getHeight() - textHeight - 3.0f - 4.0f) / 2.0f);
    const auto line = Rectangle<float>(content.getX(), top, content.getWidth(), textHeight);
    auto value = textLine(meter.hasData ? meter.valueText : "--", size, FontWeight::bold, line,
                          meter.hasData ? withOpacity(MIDIPalette::white92(), 0.94) : MIDIPalette::white30(), 1.0f,
                          juce::Justification::centredRight);
    const float valueWidth = std::min(value.naturalWidth(), line.getWidth());
    // The value is measured first and takes what it needs, up to the whole line; the title gets
    // the rest less a gap of 5. On a line of 60 with a value 18 wide, the title has 37. The
    // title's width is held at zero when nothing is left.
    value.area = line.withLeft(line.getRight() - valueWidth);
    value.paint(g);
    textLine(meter.title, size, FontWeight::bold, line.withWidth(std::max(0.0f, line.getWidth() - valueWidth - 5.0f)),
             meter.hasData ? withOpacity(meter.accent, 0.98) : MIDIPalette::white30())
        .paint(g);
    const auto bar = Rectangle<float>(content.getX(), line.getBottom() + 3.0f, content.getWidth(), 4.0f);
    capsule(g, bar, juce::Colours::white.withAlpha(0.1f));
    const float fraction = f(std::clamp(meter.fraction, -1.0, 1.0));
    if (meter.isPitchBend) {
        const float half = bar.getWidth() / 2.0f;
        g.setColour(juce::Colours::white.withAlpha(0.28f));
        g.fillRect(bar.getX() + half, bar.getY(), 1.0f, bar.getHeight());
        if (meter.hasData && fraction != 0.0f) {
            const float w = std::max(std::abs(fraction) * half, 3.0f);
            const float x = fraction > 0.0f ? bar.getX() + half : bar.getX() + half - std::abs(fraction) * half;
            capsule(g, {x, bar.getY(), w, bar.getHeight()}, withOpacity(meter.accent, 0.84));
        }
    } else if (meter.hasData) {
        // The clamp above admits negative fractions for the bend meter; here they count as zero
        // and get the 2 unit stub.
        const float filled = std::max(fraction, 0.0f);
        capsule(g, bar.withWidth(std::max(bar.getWidth() * filled, filled == 0.0f ? 2.0f : 4.0f)), withOpacity(meter.accent, 0.84));
    }
}

void paintColumnCardGlow(juce::Graphics& g, const ColumnCardModel& card) {
    paintCardGlow(g, card.card, 9.0f, card.style.glow.withMultipliedAlpha(card.style.opacity), card.style.glowRadius);
}

// The background carries the opacity in its colour and is painted outside the layer. The boxes are
// painted at full strength into the layer and faded once as a group, so a box's fill and border do
// not show through each other. What is read from the card here must also be in ColumnBodyKey.
void paintColumnCardBody(juce::Graphics& g, const ColumnCardModel& card) {
    g.setColour(card.style.background.withMultipliedAlpha(card.style.opacity));
    g.fillRoundedRectangle(card.card, 9.0f);
    juce::Graphics::ScopedSaveState state(g);
    if (card.style.opacity < 1.0f) g.beginTransparencyLayer(card.style.opacity);
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    g.fillRoundedRectangle(card.programBox, 4.0f);
    g.setColour(card.programBorder);
    g.drawRoundedRectangle(card.programBox.reduced(0.4f), 4.0f, 0.8f);
    g.setColour(juce::Colours::white.withAlpha(0.04f));
    g.fillRoundedRectangle(card.noteBox, 6.0f);
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    g.fillRoundedRectangle(card.eventBox, 7.0f);
    g.setColour(card.eventBorder);
    g.drawRoundedRectangle(card.eventBox.reduced(0.4f), 7.0f, 0.8f);
    if (card.style.opacity < 1.0f) g.endTransparencyLayer();
}

// The border crosses none of the boxes: painting it after them changes no pixel.
void paintColumnCardBorder(juce::Graphics& g, const ColumnCardModel& card) {
    const auto& style = card.style;
    g.setColour(style.border.withMultipliedAlpha(style.opacity));
    g.drawRoundedRectangle(card.card.reduced(style.borderWidth / 2.0f), 9.0f, style.borderWidth);
}

namespace {

// A part of a card's content is painted with the clip narrowed around it: JUCE's software renderer
// builds a shape's coverage over the whole height of the clip, which for a card's repaint is the
// card's. Antialiased edges reach a little past the parts' rectangles.
Rectangle<int> narrowedClip(Rectangle<float> area) { return area.expanded(4.0f).getSmallestIntegerContainer(); }

// Runs `paint` at once with the clip cut down to the part, then restores the clip, so the
// narrowing does not carry over to the next part. The reduction intersects with the current clip
// and can never widen it.
template <typename Paint>
void within(juce::Graphics& g, Rectangle<float> area, const Paint& paint) {
    juce::Graphics::ScopedSaveState narrowed(g);
    g.reduceClipRegion(narrowedClip(area));
    paint();
}

// A meter with data keeps only its track among the still parts.
PlacedMeter stillPartOf(const PlacedMeter& placed) {
    // Without data the whole row, placeholder text included, counts as still, so nothing of it is
    // left to paint later.
    if (!placed.meter.hasData) return placed;
    // The accent, fraction and texts stay at their defaults, since painting a track does not read
    // them. `hasData` must stay true: paintColumnCardStillContent uses it to choose the track
    // alone over the whole row.
    MeterSpec track;
    track.hasData = true;
    track.isPitchBend = placed.meter.isPitchBend;
    track.isSwitchValue = placed.meter.isSwitchValue;
    return {placed.area, track};
}

// The outer clip holds the text to the event box, because the narrowed clip reaches 4 units past
// the text's own rectangle.
void paintEmptyEvents(juce::Graphics& g, Rectangle<float> eventBox, const PaintedText& text) {
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(eventBox.toNearestInt());
    within(g, text.area, [&] { text.paint(g); });
}

} // namespace

// Selects the parts that lie wholly within `area`. A part that crosses its edge is left out and so
// stays with paintColumnCardContent. Meters are stored with their index in the card, in ascending
// order, and the content pass depends on that order.
ColumnStillContent ColumnStillContent::of(const ColumnCardModel& card, Rectangle<float> area) {
    ColumnStillContent still;
    // Content under a transparency layer is composed with the layer: it is painted whole each time.
    if (card.style.opacity < 1.0f) return still;
    // Each part draws within its rectangle (a meter's track and value stand 2 units inside its row,
    // the program line 5 inside its box); a pixel around it allows for antialiased edges.
    const auto inside = [&](Rectangle<float> part) { return area.contains(part.expanded(1.0f)); };
    // An empty list also serves as the sign that the program texts were not kept.
    if (!card.programTexts.empty() && inside(card.programBox)) still.programTexts = card.programTexts;
    for (std::size_t i = 0; i < card.meters.size(); ++i) {
        if (inside(card.meters[i].area)) still.meters.emplace_back(i, stillPartOf(card.meters[i]));
    }
    if (card.emptyEvents && inside(card.emptyEvents->area)) still.emptyEvents = card.emptyEvents;
    return still;
}

// Needs the card that `still` was made from, as boxes and presentation are read from it. No layer
// is opened: for a card with opacity below 1 the selection is empty and nothing is painted.
void paintColumnCardStillContent(juce::Graphics& g, const ColumnCardModel& card, const ColumnStillContent& still) {
    if (!still.programTexts.empty()) {
        within(g, card.programBox, [&] {
            for (const auto& text : still.programTexts) text.paint(g);
        });
    }
    for (const auto& [index, meter] : still.meters) {
        within(g, meter.area, [&] {
            paintMeterRowParts(g, meter.area, meter.meter, card.presentation, meter.meter.hasData ? MeterRowParts::track : MeterRowParts::all);
        });
    }
    if (still.emptyEvents) paintEmptyEvents(g, card.eventBox, *still.emptyEvents);
}

// `kept` must be the selection made from this card's present state, and its parts must already be
// on the target, because they are skipped here. Null means that everything is painted. `shapes`
// may be null too, and the shapes are then filled directly.
void paintColumnCardContent(juce::Graphics& g, const ColumnCardModel& card, const ColumnStillContent* kept, ShapePictures* shapes) {
    juce::Graphics::ScopedSaveState state(g);
    if (card.style.opacity < 1.0f) {
        g.beginTransparencyLayer(card.style.opacity);
        shapes = nullptr;  // the layer is a target of its own, apart from the window
    }
    // A repaint of some parts leaves the others out. The clip region decides, not its bounds: a
    // restyled frame repaints thin strips around the whole card.
    const auto shows = [&g](Rectangle<float> area) { return g.clipRegionIntersects(area.expanded(2.0f).getSmallestIntegerContainer()); };
    if (shows(card.title.area)) within(g, card.title.area, [&] { card.title.paint(g); });
    // The square around the dot grows by the shadow radius on each side, so that neither the
    // repaint test nor the narrowed clip cuts the shadow. A diameter of 6 with a radius of 3 gives
    // a square of 12.
    const auto dot = Rectangle<float>(card.dot.diameter, card.dot.diameter).withCentre(card.dot.centre).expanded(card.dot.shadowRadius);
    if (shows(dot)) within(g, dot, [&] { card.dot.paint(g, shapes); });
    if (card.name && shows(card.name->area)) within(g, card.name->area, [&] { card.name->paint(g); });
    if (shows(card.programBox) && !(kept && !kept->programTexts.empty())) {
        within(g, card.programBox, [&] {
            for (const auto& text : card.programTexts) text.paint(g);
        });
    }
    if (shows(card.noteBox)) {
        within(g, card.noteBox, [&] {
            card.noteDot.paint(g, shapes);
            card.badge.paint(g);
            card.note.paint(g);
        });
    }
    // Walks the kept meters in step with the card's. With indices 0 and 2 kept out of three, meter
    // 0 matches the first entry, meter 1 matches none and is painted whole, and meter 2 matches
    // the second. The entry is used up before the clip test, so a meter outside the repaint cannot
    // put the later ones out of step.
    std::size_t keptMeter = 0;
    for (std::size_t i = 0; i < card.meters.size(); ++i) {
        const auto& meter = card.meters[i];
        auto parts = MeterRowParts::all;
        if (kept && keptMeter < kept->meters.size() && kept->meters[keptMeter].first == i) {
            ++keptMeter;
            // A kept meter without data was painted completely; one with data still lacks its fill
            // and value.
            if (!meter.meter.hasData) continue;
            parts = MeterRowParts::value;
        }
        if (shows(meter.area)) within(g, meter.area, [&] { paintMeterRowParts(g, meter.area, meter.meter, card.presentation, parts, shapes); });
    }
    if (shows(card.eventBox)) {
        {
            juce::Graphics::ScopedSaveState clip(g);
            // Event lines may reach past the box, so they are cut at its edge. This clip is
            // dropped before the empty text is painted, which sets the same one itself.
            g.reduceClipRegion(card.eventBox.toNearestInt());
            for (const auto& line : card.events) {
                const auto area = line.mark.getUnion(line.text.area);
                if (!shows(area)) continue;
                within(g, area, [&] {
                    if (shapes) {
                        shapes->fillRoundedRectangle(g, line.mark, 1.2f, line.markColour);
                    } else {
                        g.setColour(line.markColour);
                        g.fillRoundedRectangle(line.mark, 1.2f);
                    }
                    line.text.paint(g);
                });
            }
        }
        if (card.emptyEvents && !(kept && kept->emptyEvents)) paintEmptyEvents(g, card.eventBox, *card.emptyEvents);
    }
    // The layer has to end before `state` is restored on leaving the function, as it was begun
    // after that save.
    if (card.style.opacity < 1.0f) g.endTransparencyLayer();
}

// Holds each card value that paintColumnCardBody reads, plus the scale, as the same body has
// different pixels at another scale. If the body starts to depend on something new, it has to be
// added here, or cards that differ in it would have equal keys. Glow and border are not part of
// the body and are left out.
ColumnBodyKey ColumnBodyKey::of(const ColumnCardModel& card, float scale) {
    return {card.card, card.style.background, card.style.opacity, card.programBox, card.programBorder, card.noteBox, card.eventBox, card.eventBorder,
            scale};
}

// Paints the whole card in one go, with nothing kept and no shape pictures. The order matters: the
// body covers the inner part of the glow, and the content stands on the boxes.
void paintColumnCard(juce::Graphics& g, const ColumnCardModel& card) {
    paintColumnCardGlow(g, card);
    paintColumnCardBody(g, card);
    paintColumnCardBorder(g, card);
    paintColumnCardContent(g, card);
}

// The frame applies the opacity through its colours, so it is painted before the layer begins;
// inside the layer it would be faded twice.
void paintRowCard(juce::Graphics& g, const RowCardModel& row) {
    paintCardFrame(g, row.card, row.style, 9.0f);
    juce::Graphics::ScopedSaveState state(g);
    if (row.style.opacity < 1.0f) g.beginTransparencyLayer(row.style.opacity);
    g.setColour(juce::Colours::white.withAlpha(0.035f));
    g.fillRoundedRectangle(row.identity, 7.0f);
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.drawRoundedRectangle(row.identity.reduced(0.35f), 7.0f, 0.7f);
    row.title.paint(g);
    if (row.name) row.name->paint(g);
    row.dot.paint(g);
    row.note.paint(g);
    row.program.paint(g);
    row.velocityText.paint(g);
    capsule(g, row.velocityBar, juce::Colours::white.withAlpha(0.075f));
    // No fraction leaves the bar empty, while a fraction of zero shows a stub of 2 units. On a bar
    // 50 wide, 0.5 fills 25 and 0.01 is raised to 4.
    if (row.velocityFraction) {
        const float fraction = f(std::clamp(*row.velocityFraction, 0.0, 1.0));
        capsule(g, row.velocityBar.withWidth(std::max(row.velocityBar.getWidth() * fraction, fraction == 0.0f ? 2.0f : 4.0f)),
                withOpacity(MIDIPalette::green086(), 0.82));
    }
    {
        juce::Graphics::ScopedSaveState clip(g);
        for (const auto& tile : row.tiles) {
            // Tiles starting at or right of the grid's left edge are cut to the grid, and those
            // starting left of it are painted uncut. With the grid at x 200, a tile at 120 is
            // drawn whole and one at 200 is clipped. The clip is saved and restored per tile, so
            // it never affects an uncut tile that follows.
            if (tile.area.getX() >= row.gridClip.getX()) {
                juce::Graphics::ScopedSaveState grid(g);
                g.reduceClipRegion(row.gridClip.toNearestInt());
                paintMeterTile(g, tile.area, tile.meter, row.presentation);
            } else {
                paintMeterTile(g, tile.area, tile.meter, row.presentation);
            }
        }
    }
    if (row.style.opacity < 1.0f) g.endTransparencyLayer();
}

} // namespace torvane
