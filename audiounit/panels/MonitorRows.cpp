/*
 * Paints the single rows of a monitor panel: value bars, switch rows and event lines. Each paint
 * method cuts its area from the sides inwards, and what is left in the middle becomes the bar or
 * the text, so the order of the cuts decides the layout. WatchedControllerRow draws nothing
 * itself: it hands over to a switch row or, through barRow, to a value bar.
 */
#include "audiounit/panels/MonitorRows.h"

#include <algorithm>
#include <cmath>

#include "audiounit/panels/MonitorPanelLooks.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane {
namespace {

using juce::Rectangle;

void fillCapsule(juce::Graphics& g, Rectangle<float> area, juce::Colour colour) {
    if (area.getWidth() <= 0.0f || colour.getAlpha() == 0) return;
    g.setColour(colour);
    // Half the shorter side is the radius, so a bar filled to only 2 points keeps a radius of 1
    // instead of one larger than its width allows.
    g.fillRoundedRectangle(area, std::min(area.getWidth(), area.getHeight()) / 2.0f);
}

} // namespace

void fillRectAsUnderPathClip(juce::Graphics& g, Rectangle<float> area) {
    if (area.isEmpty()) return;
    // Restores the caller's clip on return; without it the added path clip would stay in force for
    // whatever is painted next.
    juce::Graphics::ScopedSaveState state(g);
    // A path's clip around the rectangle, far enough out to hold all its pixels whole at any scale
    // down to a half.
    juce::Path clip;
    clip.addRectangle(area.expanded(3.0f).getSmallestIntegerContainer().toFloat());
    g.reduceClipRegion(clip);
    g.fillRect(area);
}

void MonitorValueBarRow::paint(juce::Graphics& g, Rectangle<float> area) const {
    // The fixed parts take 68 + 6 + 42 + 6 = 122 points, so an area 200 wide leaves a bar of 78.
    auto row = area;
    textLine(label, 10, FontWeight::black, row.removeFromLeft(68.0f), labelColor, 0.72f).paint(g);
    row.removeFromLeft(6.0f);
    const auto valueArea = row.removeFromRight(42.0f);
    row.removeFromRight(6.0f);
    const auto bar = row.withSizeKeepingCentre(row.getWidth(), 8.0f);
    fillCapsule(g, bar, juce::Colours::white.withAlpha(0.08f));
    if (isBipolar) {
        const double v = std::clamp(fillFraction, -1.0, 1.0);
        const float half = bar.getWidth() / 2.0f;
        g.setColour(juce::Colours::white.withAlpha(0.26f));
        fillRectAsUnderPathClip(g, {bar.getX() + half, bar.getY(), 1.0f, bar.getHeight()});
        if (value && std::abs(v) > 0.0001) {
            // The fill starts at the centre and grows to the side of the sign. With a half width
            // of 39, a fraction of 0.5 gives 19.5 points to the right, and −0.5 the same to the
            // left.
            const float w = std::max(f(std::abs(v)) * half, 2.0f);
            const float x = v > 0 ? bar.getX() + half : bar.getX() + half - f(std::abs(v)) * half;
            fillCapsule(g, {x, bar.getY(), w, bar.getHeight()}, withOpacity(accent, 0.82));
        }
    } else if (value) {
        const double u = fillFraction <= 0 ? 0.0 : std::min(fillFraction, 1.0);
        // A value of 0 still shows a sliver of 2 points, which tells it from a row that has no
        // value and so no fill.
        fillCapsule(g, bar.withWidth(std::max(f(u) * bar.getWidth(), 2.0f)), withOpacity(accent, 0.82));
    }
    textLine(value.value_or("--"), 10, FontWeight::black, valueArea, value ? MIDIPalette::white92() : MIDIPalette::white30(), 0.72f,
             juce::Justification::centredRight)
        .paint(g);
}

void WatchedSwitchValueRow::paint(juce::Graphics& g, Rectangle<float> area) const {
    auto row = area.withSizeKeepingCentre(area.getWidth(), height);
    const bool on = value && *value >= 64;
    const double fraction = value ? std::clamp(static_cast<double>(*value) / 127.0, 0.0, 1.0) : 0.0;
    textLine(label, 10, FontWeight::black, row.removeFromLeft(68.0f), value ? withOpacity(accent, 0.9) : MIDIPalette::white30(), 0.72f)
        .paint(g);
    row.removeFromLeft(6.0f);
    const auto pill = row.removeFromRight(40.0f).withSizeKeepingCentre(40.0f, 14.0f);
    row.removeFromRight(6.0f);
    const auto bar = row.withSizeKeepingCentre(row.getWidth(), 8.0f);
    fillCapsule(g, bar, juce::Colours::white.withAlpha(0.08f));
    // The bar keeps the exact position although the pill says only on or off. Zero gets 2 points
    // and any larger value at least 4, so that 1 (0.6 points on a bar of 80) still looks different
    // from 0.
    if (value) fillCapsule(g, bar.withWidth(std::max(bar.getWidth() * f(fraction), fraction == 0.0 ? 2.0f : 4.0f)), withOpacity(accent, 0.82));
    const auto fill = !value ? juce::Colours::white.withAlpha(0.07f) : withOpacity(accent, on ? 0.42 : 0.095);
    fillCapsule(g, pill, fill);
    textLine(!value ? "--" : on ? "ON" : "OFF", 10.5, FontWeight::bold, pill, value ? MIDIPalette::white92() : MIDIPalette::white30(), 0.72f,
             juce::Justification::centred)
        .paint(g);
}

MonitorValueBarRow WatchedControllerRow::barRow() const {
    const auto accent = MIDIPalette::controllerColor(controller.number);
    MonitorValueBarRow row;
    row.label = label;
    if (value) row.value = std::to_string(*value);
    // The clamp keeps the fraction within 0...1 even for a value outside 0...127; the text shows
    // the number as it is.
    row.fillFraction = value ? std::clamp(static_cast<double>(*value) / 127.0, 0.0, 1.0) : 0.0;
    row.accent = accent;
    row.labelColor = value ? withOpacity(accent, 0.9) : MIDIPalette::white30();
    return row;
}

float WatchedControllerRow::height() const {
    // The same test on the style as in paint: if the two differed, a row would be drawn at another
    // height than the one reported here.
    return controller.style == MIDIControllerDisplayStyle::switchValue ? WatchedSwitchValueRow::height : MonitorValueBarRow::height;
}

void WatchedControllerRow::paint(juce::Graphics& g, Rectangle<float> area) const {
    if (controller.style == MIDIControllerDisplayStyle::switchValue) {
        WatchedSwitchValueRow{label, value, MIDIPalette::controllerColor(controller.number)}.paint(g, area);
    } else {
        barRow().paint(g, area);
    }
}

juce::Colour MonitorEventRow::accentColor(const MIDIEvent& event) { return monitorEventAccentColor(event); }

void MonitorEventRow::paint(juce::Graphics& g, Rectangle<float> area) const {
    juce::Graphics::ScopedSaveState state(g);
    // Keeps a long text or the tag from painting into the neighbouring lines.
    g.reduceClipRegion(area.toNearestInt());
    auto row = area;
    const auto mark = row.removeFromLeft(3.0f).withSizeKeepingCentre(3.0f, 10.0f);
    g.setColour(withOpacity(accentColor(event), 0.95));
    g.fillRoundedRectangle(mark, 1.5f);
    row.removeFromLeft(5.0f);
    if (!event.channel()) {
        const auto font = AppTypography::font(8, FontWeight::black);
        // The tag is as wide as its text plus 4 points on each side.
        const float width = font.stringWidth("Sys") + 8.0f;
        const auto tag = row.removeFromLeft(width).withSizeKeepingCentre(width, 13.0f);
        g.setColour(MIDIPalette::slate());
        g.fillRoundedRectangle(tag, 4.0f);
        g.setColour(juce::Colours::black);
        font.drawText(g, "Sys", tag, juce::Justification::centred);
        row.removeFromLeft(5.0f);
    }
    PaintedText text = textLine(displayText, 10, FontWeight::semibold, row, MIDIPalette::white92());
    text.paint(g);
}

} // namespace torvane
