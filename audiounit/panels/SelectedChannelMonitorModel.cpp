/*
 * Turns a snapshot of one MIDI channel into placed texts, bars, rows and colours, and paints them.
 * All layout happens in make, which cuts blocks from the top of the panel downwards; the paint
 * methods only read the finished model. Painting goes from the backdrop to the content to the
 * outline. The boxes behind the content can be painted ahead by paintStillContent, in which case
 * paintContent is told to leave them out.
 */
#include "audiounit/panels/SelectedChannelMonitorModel.h"

#include <algorithm>

#include "audiounit/panels/layout/MonitorChannelRules.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using juce::Rectangle;

// Hands the whole dot to its own paint, not the shadow alone.
void paintStatusDotShadow(juce::Graphics& g, const PaintedDot& dot) { dot.paint(g); }

} // namespace

// The order of the removeFromTop calls is the layout: program line, status block, then the event
// list in what is left. JUCE cuts off no more than remains, so in a short panel the later parts of
// the first two blocks shrink, down to zero height. Without the persistent channel state both
// blocks stay empty and the event list starts at the top.
SelectedChannelMonitorModel SelectedChannelMonitorModel::make(const SelectedChannelMonitorSnapshot& s, float cornerRadius,
                                                              std::optional<MonitorRollingEventLayout> rollingEventLayout,
                                                              bool fillsAvailableHeight, Rectangle<float> bounds) {
    SelectedChannelMonitorModel m;
    m.panel = bounds;
    m.cornerRadius = cornerRadius;
    const auto activity = s.hasHeldNotes ? MIDIPalette::green100() : MIDIPalette::green086();
    // Paused wins over fresh for outline and glow. A channel that is both gets the orange look and
    // no tint, but keeps the wider 1.25 outline, which depends on freshness alone.
    if (s.isPaused) {
        m.outline = withOpacity(MIDIPalette::orange(), 0.34);
        m.glow = withOpacity(MIDIPalette::orange(), 0.08);
    } else if (!s.isFresh) {
        m.outline = s.hasHeldNotes ? withOpacity(MIDIPalette::green100(), 0.42) : MIDIPalette::white13();
        m.glow = juce::Colours::transparentBlack;
    } else {
        m.outline = withOpacity(s.hasHeldNotes ? MIDIPalette::green100() : MIDIPalette::green086(), 0.62);
        m.glow = withOpacity(activity, 0.14);
    }
    m.outlineWidth = s.isFresh ? 1.25f : 1.0f;
    m.tint = s.isFresh && !s.isPaused ? withOpacity(activity, 0.03) : juce::Colours::transparentBlack;
    m.glowRadius = s.isFresh || s.isPaused ? 8.0f : 0.0f;
    m.showsPersistentChannelState = s.showsPersistentChannelState;

    // The 7 points taken off the bottom here are what naturalHeight adds back; change both
    // together.
    auto column = bounds.reduced(8.0f, 7.0f);
    if (s.showsPersistentChannelState) {
        // Program line: the identity at the leading side when shown, the program texts centred or trailing.
        m.programLine = column.removeFromTop(30.0f);
        column.removeFromTop(5.0f);
        const bool hasProgram = s.channelState.programChange.has_value();
        m.programBorder = hasProgram ? withOpacity(MIDIPalette::amber(), 0.54) : withOpacity(MIDIPalette::white13(), 0.7);
        const auto line = m.programLine.reduced(8.0f, 0.0f);
        // The texts start without a place, because where they go depends on their total width and
        // on the identity before them.
        std::vector<PaintedText> program{textLine(s.programChangePrimaryText, 15, FontWeight::bold, {},
                                                  hasProgram ? withOpacity(MIDIPalette::amber(), 0.96) : withOpacity(MIDIPalette::white30(), 0.78),
                                                  0.88f)};
        if (s.programChangeHistoryText) {
            program.push_back(textLine(*s.programChangeHistoryText, 15, FontWeight::semibold, {}, withOpacity(MIDIPalette::white92(), 0.82), 0.88f));
        }
        // The list holds at least the primary text, so the size minus one cannot wrap around. Two
        // texts of 60 and 40 give 5 + 100 = 105.
        float programWidth = 5.0f * static_cast<float>(program.size() - 1);
        for (const auto& text : program) programWidth += text.naturalWidth();
        const bool identity = s.showsChannelIdentity || s.channelLabel.has_value();
        float x = line.getX();
        float programX = line.getCentreX() - programWidth / 2.0f;
        if (identity) {
            auto number = textLine("Ch. " + std::to_string(s.selectedChannelNumber), 15.5, FontWeight::semibold, line, MIDIPalette::white92());
            number.area.setWidth(number.naturalWidth());
            x = number.area.getRight() + 4.0f;
            m.programTexts.push_back(std::move(number));
            // With an identity the program texts move from the centre to the trailing edge, but do
            // not start before the end of the number.
            programX = std::max(line.getRight() - programWidth, x);
            if (s.channelLabel) {
                auto dotText = textLine("\u00B7", 13, FontWeight::bold, line.withX(x), withOpacity(MIDIPalette::white92(), 0.72));
                dotText.area.setWidth(dotText.naturalWidth());
                x = dotText.area.getRight() + 4.0f;
                m.programTexts.push_back(std::move(dotText));
                // The name may run up to the trailing program texts, or to 45% of the line if that
                // is further right. On a line from 0 to 200 with 150 of program text and x at 60,
                // the limits are 50 and 90, so the room is 90 - 5 - 60 = 25. A name that fills it
                // ends at 85, the program texts start at 90 and have 110 left.
                const float room = std::max(0.0f, std::max(line.getRight() - programWidth, line.getX() + line.getWidth() * 0.45f) - 5.0f - x);
                auto name = textLine(*s.channelLabel, 15, FontWeight::semibold, {x, line.getY(), room, line.getHeight()},
                                     withOpacity(MIDIPalette::white92(), 0.96));
                name.area.setWidth(std::min(room, name.naturalWidth()));
                m.nameTooltip = name.text;
                programX = std::max(programX, name.area.getRight() + 5.0f);
                m.programTexts.push_back(std::move(name));
            }
            // Must run before the program texts are appended: until then the last entry is the end
            // of the identity.
            m.identityArea = line.withRight(m.programTexts.back().area.getRight());
            m.identityAccessibilityText = monitor_channel::channelAccessibilityText(s.selectedChannelNumber, s.channelLabel);
        }
        for (auto& text : program) {
            // Each text gets at most what is left of the line, down to zero width, so a long
            // primary text squeezes the history after it.
            const float width = std::min(text.naturalWidth(), std::max(0.0f, line.getRight() - programX));
            text.area = {programX, line.getY(), width, line.getHeight()};
            programX += width + 5.0f;
            m.programTexts.push_back(std::move(text));
        }

        // Status block.
        const float captionHeight = AppTypography::font(10, FontWeight::black).height();
        const float noteHeight = std::max(34.0f, AppTypography::font(30, FontWeight::black).height());
        // Padding of 1 above the caption, between caption and note, and below the note: heights of
        // 12 and 36 give 51.
        const float noteLineHeight = 1.0f + captionHeight + 1.0f + noteHeight + 1.0f;
        std::vector<WatchedControllerRow> watched;
        for (const auto& row : s.watchedControllerRows) watched.push_back({row.controller, row.label, row.value});
        // Sums in advance what is cut from the block below: 5 of padding at top and bottom, the
        // note line, and each row with a gap of 2 before it. The factor 3 is the number of entries
        // in `bars`; if they disagree, the last rows run out of height or leave a gap.
        float blockHeight = 5.0f + noteLineHeight + 3.0f * (2.0f + MonitorValueBarRow::height) + 5.0f;
        for (const auto& row : watched) blockHeight += 2.0f + row.height();
        m.statusBlock = column.removeFromTop(blockHeight);
        column.removeFromTop(5.0f);
        auto block = m.statusBlock.reduced(7.0f, 5.0f);
        auto noteLine = block.removeFromTop(noteLineHeight);
        const auto dotArea = noteLine.removeFromLeft(9.0f);
        // The dot's top edge sits 11 below the note line's top, and half its diameter of 9 leads
        // to the centre, 15.5 down.
        m.dot.centre = {dotArea.getCentreX(), noteLine.getY() + 11.0f + 4.5f};
        m.dot.diameter = 9.0f;
        // Fresh channels keep at least 0.18 opacity however low the intensity, so the dot does not
        // fade out entirely.
        m.dot.fill = s.isFresh ? withOpacity(activity, std::clamp(s.activityIntensity, 0.18, 1.0)) : juce::Colours::white.withAlpha(0.18f);
        m.dot.shadow = s.isFresh ? withOpacity(activity, 0.45) : juce::Colours::transparentBlack;
        m.dot.shadowRadius = 4.0f;
        m.dotAccessibilityText = s.isFresh ? "Channel active" : "Channel idle";
        noteLine.removeFromLeft(7.0f);
        const auto captionLine = Rectangle<float>(noteLine.getX(), noteLine.getY() + 1.0f, noteLine.getWidth(), captionHeight);
        m.caption = textLine(s.noteStatusLabel, 10, FontWeight::black, captionLine,
                             s.noteValue ? withOpacity(MIDIPalette::green086(), 0.86) : MIDIPalette::white30());
        // Narrowed to the text so that the held summary can follow 5 points after it on the same
        // line.
        m.caption.area.setWidth(std::min(captionLine.getWidth(), m.caption.naturalWidth()));
        if (s.heldSummary) {
            const float summaryX = m.caption.area.getRight() + 5.0f;
            m.heldSummary = textLine(*s.heldSummary, 10, FontWeight::semibold, captionLine.withLeft(summaryX), MIDIPalette::white58());
        }
        m.note = textLine(s.noteValue.value_or("--"), 30, s.noteValue ? FontWeight::black : FontWeight::semibold,
                          {noteLine.getX(), captionLine.getBottom() + 1.0f, noteLine.getWidth(), noteHeight},
                          s.noteValue ? MIDIPalette::white92() : MIDIPalette::white30(), 0.82f);
        // `value` is a reference, so the table borrows its texts and must not outlive this call;
        // the rows built from it go into the model.
        const struct {
            const char* label;
            const std::optional<std::string>& value;
            double fraction;
            juce::Colour accent;
            bool bipolar;
        } bars[] = {{"Attack Vel", s.velocityValue, s.velocityFraction, MIDIPalette::green086(), false},
                    {"Bend", s.pitchBendDisplayText, s.pitchBendFraction, MIDIPalette::purple(), true},
                    {"Pressure", s.pressureValue, s.pressureFraction, MIDIPalette::pink(), false}};
        for (const auto& bar : bars) {
            block.removeFromTop(2.0f);
            m.bars.push_back({block.removeFromTop(MonitorValueBarRow::height),
                              MonitorValueBarRow{bar.label, bar.value, bar.fraction, bar.accent,
                                                 bar.value ? withOpacity(bar.accent, 0.9) : MIDIPalette::white30(), bar.bipolar}});
        }
        for (auto& row : watched) {
            block.removeFromTop(2.0f);
            // The height is read before the row is moved into the model.
            const float height = row.height();
            m.controllers.push_back({block.removeFromTop(height), std::move(row)});
        }
    }

    // Event list: the rows that fit, of the kinds the filters keep.
    std::optional<MonitorRollingEventLayout> layout = rollingEventLayout;
    // Filling the height overrides a layout passed in. If less than the minimum is left in the
    // column, the box keeps the minimum and reaches below it.
    if (fillsAvailableHeight) {
        const float height = std::max(minimumEventSectionHeight, column.getHeight());
        layout = MonitorRollingEventLayout{height, 17.0, 1.0};
    }
    // Between two rows a divider: a 1-point line, framed to the layout's row pitch when there is one
    // (1 point for the filling layout).
    const float dividerHeight = layout ? f(std::max(layout->rowHeight + layout->rowSpacing - MonitorEventRow::height, 0.0)) : 1.0f;
    // Without a layout the list holds up to 25 rows and is as high as they and their dividers are, at
    // least 208.
    int listed = 0;
    for (const auto& row : s.rollingEventRows) listed += monitor_channel::isListed(row.event, s.eventDisplayFilters) ? 1 : 0;
    const auto shown = static_cast<float>(std::min(listed, 25));
    // The 8 is the inner padding of 4 above and below the rows. With 17-point rows and 1-point
    // dividers, 25 rows need 425 + 24 + 8 = 457, while 5 need only 97 and get the minimum. With no
    // rows the divider count is held at zero instead of going to minus one.
    const float naturalList =
        std::max(minimumEventSectionHeight, shown * MonitorEventRow::height + std::max(shown - 1.0f, 0.0f) * dividerHeight + 8.0f);
    const float boxHeight = layout ? f(layout->eventAreaHeight) : naturalList;
    // withHeight does not limit the box to the column, which lets naturalHeight read the wanted
    // height from its bottom edge.
    m.eventBox = column.withHeight(boxHeight);
    m.rowCapacity = layout ? layout->visibleRowCount() : 25;
    auto rows = m.eventBox.reduced(7.0f, 4.0f);
    for (const auto& row : s.rollingEventRows) {
        // Only kept rows count towards the capacity; filtered ones are passed over without using a
        // place.
        if (static_cast<int>(m.events.size()) >= m.rowCapacity) break;
        if (!monitor_channel::isListed(row.event, s.eventDisplayFilters)) continue;
        // A divider goes before each row but the first, so there is one fewer than there are rows.
        if (!m.events.empty()) m.dividers.push_back(rows.removeFromTop(dividerHeight));
        m.events.push_back({rows.removeFromTop(MonitorEventRow::height), MonitorEventRow{row.event, row.displayText}});
    }
    // Reached when the snapshot has no rows, when the filters drop them all, or when the capacity
    // is zero.
    if (m.events.empty()) {
        m.emptyText = textLine(s.emptyEventListText, 10, FontWeight::semibold, m.eventBox.reduced(7.0f, 4.0f), MIDIPalette::white30(), 1.0f,
                               juce::Justification::centred);
    }
    return m;
}

// Lays the snapshot out in a panel far taller than needed, so that nothing is cut short, and reads
// where the event box ends. The panel starts at 0, so a box ending at 400 means a height of 407.
// The corner radius has no effect on the result.
float SelectedChannelMonitorModel::naturalHeight(const SelectedChannelMonitorSnapshot& snapshot, float width) {
    const auto model = make(snapshot, 8.0f, std::nullopt, false, {0.0f, 0.0f, width, 10000.0f});
    return model.eventBox.getBottom() + 7.0f;
}

void SelectedChannelMonitorModel::paint(juce::Graphics& g) const {
    paintBackdrop(g);
    paintContent(g);
}

// Painted without the outline's clip, because the glow reaches outside the panel. The tint goes
// over the gradient in the same shape and is transparent unless the channel is fresh and not
// paused.
void SelectedChannelMonitorModel::paintBackdrop(juce::Graphics& g) const {
    paintCardGlow(g, panel, cornerRadius, glow, glowRadius);
    g.setGradientFill(juce::ColourGradient(MIDIPalette::dark095(), panel.getTopLeft(), MIDIPalette::dark056(), panel.getBottomRight(), false));
    g.fillRoundedRectangle(panel, cornerRadius);
    g.setColour(tint);
    g.fillRoundedRectangle(panel, cornerRadius);
}

// Tells whether a plain rectangle can stand in for the rounded clip. It builds one rectangle
// around all content, widens it by the margin and tests its four corners against the outline.
bool SelectedChannelMonitorModel::contentClearOfCorners(float scale) const {
    // Everything the content paints lies in its three blocks (the dot's shadow may reach past its
    // block); antialiased edges and glyphs reach a little past them, and JUCE traces the outline's
    // arcs with straight pieces just inside them: a margin of two pixels holds both.
    auto reach = statusBlock.getUnion(eventBox);
    // Without the persistent state the status block is empty, and JUCE's union skips empty
    // rectangles, so only the event box counts.
    if (showsPersistentChannelState) {
        reach = reach.getUnion(programLine).getUnion(juce::Rectangle<float>(dot.diameter, dot.diameter).withCentre(dot.centre).expanded(dot.shadowRadius));
    }
    // Converts two pixels to points when the scale is below 1: at 0.5 the margin is 4 points. At
    // larger scales it stays 2 points, which is more than two pixels.
    reach = reach.expanded(2.0f / std::min(scale, 1.0f));
    // The rounded outline is convex: it holds a rectangle whose corners it holds.
    const float r = std::min(cornerRadius, std::min(panel.getWidth(), panel.getHeight()) / 2.0f);
    // dx and dy tell how far the point lies past the centre of the nearest corner arc, and are
    // zero along the straight edges. For a panel from 0,0 and a radius of 8, the point 3,3 gives
    // 25 + 25 = 50 against 64 and is held; 1,1 gives 98 and is not.
    const auto holds = [&](juce::Point<float> p) {
        if (p.x < panel.getX() || p.x > panel.getRight() || p.y < panel.getY() || p.y > panel.getBottom()) return false;
        const float dx = std::max({panel.getX() + r - p.x, p.x - (panel.getRight() - r), 0.0f});
        const float dy = std::max({panel.getY() + r - p.y, p.y - (panel.getBottom() - r), 0.0f});
        return dx * dx + dy * dy <= r * r;
    };
    return holds(reach.getTopLeft()) && holds(reach.getTopRight()) && holds(reach.getBottomLeft()) && holds(reach.getBottomRight());
}

// Narrows the clip of the Graphics passed in and does not restore it, so callers save the state
// first.
void SelectedChannelMonitorModel::clipToOutline(juce::Graphics& g, ContentClip contentClip) const {
    // Within the rounded outline, away from its corners, every pixel lies whole inside it and the
    // outline's clip leaves it as a rectangle's does: there a rectangle clips the content, which
    // JUCE (and the kept glyph masks) draw faster, to the same pixels.
    if (contentClip == ContentClip::fastest && contentClearOfCorners(g.getInternalContext().getPhysicalPixelScaleFactor())) {
        g.reduceClipRegion(panel.getSmallestIntegerContainer());
    } else {
        juce::Path clip;
        clip.addRoundedRectangle(panel, cornerRadius);
        g.reduceClipRegion(clip);
    }
}

// Paints the program, status and event boxes alone, for a caller that then calls paintContent with
// stillPainted. The same shapes and colours stand there too; keep both in step, or the picture
// depends on which way it was painted.
void SelectedChannelMonitorModel::paintStillContent(juce::Graphics& g, ContentClip contentClip) const {
    juce::Graphics::ScopedSaveState state(g);
    clipToOutline(g, contentClip);
    if (showsPersistentChannelState) {
        g.setColour(juce::Colours::black.withAlpha(0.2f));
        g.fillRoundedRectangle(programLine, 4.0f);
        g.setColour(programBorder);
        // Inset by half the 0.8 line width, so the stroke stays within the box.
        g.drawRoundedRectangle(programLine.reduced(0.4f), 4.0f, 0.8f);
        g.setColour(juce::Colours::white.withAlpha(0.04f));
        g.fillRoundedRectangle(statusBlock, 6.0f);
    }
    g.setColour(juce::Colours::black.withAlpha(0.22f));
    g.fillRoundedRectangle(eventBox, 6.0f);
    g.setColour(withOpacity(MIDIPalette::green078(), 0.42));
    g.drawRoundedRectangle(eventBox.reduced(0.4f), 6.0f, 0.8f);
}

void SelectedChannelMonitorModel::paintContent(juce::Graphics& g, ContentClip contentClip, bool stillPainted) const {
    {
        // Ends before the outline is drawn, which must not be cut by the content's clip.
        juce::Graphics::ScopedSaveState state(g);
        clipToOutline(g, contentClip);
        // The still parts' boxes do not overlap one another, nor what is painted over another box:
        // painted before the rest (stillPainted: already under it), they come out the same.
        if (showsPersistentChannelState) {
            if (!stillPainted) {
                g.setColour(juce::Colours::black.withAlpha(0.2f));
                g.fillRoundedRectangle(programLine, 4.0f);
                g.setColour(programBorder);
                g.drawRoundedRectangle(programLine.reduced(0.4f), 4.0f, 0.8f);
            }
            for (const auto& text : programTexts) text.paint(g);
            if (!stillPainted) {
                g.setColour(juce::Colours::white.withAlpha(0.04f));
                g.fillRoundedRectangle(statusBlock, 6.0f);
            }
            paintStatusDotShadow(g, dot);
            caption.paint(g);
            if (heldSummary) heldSummary->paint(g);
            note.paint(g);
            for (const auto& [area, row] : bars) row.paint(g, area);
            for (const auto& [area, row] : controllers) row.paint(g, area);
        }
        if (!stillPainted) {
            g.setColour(juce::Colours::black.withAlpha(0.22f));
            g.fillRoundedRectangle(eventBox, 6.0f);
            g.setColour(withOpacity(MIDIPalette::green078(), 0.42));
            g.drawRoundedRectangle(eventBox.reduced(0.4f), 6.0f, 0.8f);
        }
        {
            juce::Graphics::ScopedSaveState inside(g);
            // Rows that reach past the event box are cut at its edge, rounded to whole units.
            g.reduceClipRegion(eventBox.toNearestInt());
            for (const auto& [area, row] : events) row.paint(g, area);
            g.setColour(withOpacity(MIDIPalette::white13(), 0.7));
            // A divider's frame can be higher than its line, to keep the row pitch: in a frame of
            // 5 the line is 1 high with 2 free above and below.
            for (const auto& divider : dividers) fillRectAsUnderPathClip(g, divider.withSizeKeepingCentre(divider.getWidth(), std::min(divider.getHeight(), 1.0f)));
            if (emptyText) emptyText->paint(g);
        }
    }
    // Drawn last, over the content, and inset by half its width: at 1.25 the path lies 0.625
    // inside, so the stroke's outer edge meets the panel's.
    g.setColour(outline);
    g.drawRoundedRectangle(panel.reduced(outlineWidth / 2.0f), cornerRadius, outlineWidth);
}

} // namespace torvane
