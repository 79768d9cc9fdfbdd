/*
 * Shows a MIDI clock's tempo beside an LED that flashes on each new beat pulse ID. setState takes
 * in the state and notes when a pulse came; the LED's level is never stored but worked out from
 * that time whenever the badge is painted. A repeating task only asks for repaints while the light
 * changes, so late or missed ticks cost smoothness, not timing.
 */
#include "app/toolbar/ClockTempoBadge.h"

#include <cmath>

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/FloatPoints.h"

namespace torvane {
namespace {


// Quadratic, fast at first: 0 gives 0, 0.5 gives 0.75 and 1 gives 1. It does not clamp, so t has
// to be within 0...1.
double easeOut(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

// The cast to an integer keeps to_string from printing decimals: 119.5 becomes "120".
std::string roundedTempo(double bpm) { return std::to_string(static_cast<long long>(std::round(bpm))); }

} // namespace

namespace ClockTempoTexts {

std::string tempoText(const MIDIClockTempoState& state) {
    return state.displayBPM ? roundedTempo(*state.displayBPM) + " BPM" : "BPM";
}

std::string accessibilityLabel(const MIDIClockTempoState& state) {
    // Tested before isActive, so an active clock that has no tempo yet reads as idle too.
    if (!state.displayBPM) return "MIDI Clock idle";
    if (state.isActive) return "MIDI Clock " + roundedTempo(*state.displayBPM) + " BPM";
    return "MIDI Clock stopped, last detected " + roundedTempo(*state.displayBPM) + " BPM";
}

} // namespace ClockTempoTexts

// At 25 ms the level is 0.75, halfway through the rise; at 200 ms, halfway through the fade, it is
// 1 - 0.75 = 0.25. A negative time counts as dark.
double beatLEDLevel(Duration elapsed) {
    const double ms = std::chrono::duration<double, std::milli>(elapsed).count();
    if (ms < 0.0) return 0.0;
    if (ms < 50.0) return easeOut(ms / 50.0);
    if (ms < 90.0) return 1.0;
    if (ms < 310.0) return 1.0 - easeOut((ms - 90.0) / 220.0);
    return 0.0;
}

ClockTempoBadge::ClockTempoBadge(Scheduler& scheduler) : scheduler_(scheduler) {
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setTooltip(ClockTempoTexts::help);
}

ClockTempoBadge::~ClockTempoBadge() = default;

void ClockTempoBadge::setState(const MIDIClockTempoState& state, std::uint64_t beatPulseID, const ResponsiveMetrics& metrics,
                               bool compact) {
    // The first ID is only remembered, so a new badge does not flash for an old beat. After that
    // any difference is one pulse: going from 7 to 10 flashes once.
    const bool pulsed = beatPulseID_ && *beatPulseID_ != beatPulseID;
    const bool changed = !(state == state_) || state.isActive != state_.isActive || metrics.containerSize != metrics_.containerSize ||
                         compact != compact_;
    state_ = state;
    beatPulseID_ = beatPulseID;
    metrics_ = metrics;
    compact_ = compact;
    setTitle(ClockTempoTexts::accessibilityLabel(state));
    // A pulse during an earlier one starts the light again from dark. With neither a pulse nor a
    // stop, pulseAt_ is left alone and the fade under way goes on.
    if (pulsed && state.isActive) {
        pulseAt_ = scheduler_.now();
        followLED();
    } else if (pulsed || !state.isActive) {
        pulseAt_.reset();
    }
    // A full repaint covers the LED as well, so the small one is needed only when nothing but the
    // pulse is new.
    if (changed) {
        repaint();
    } else if (pulsed) {
        repaintLED();
    }
}

double ClockTempoBadge::preferredWidth() const { return metrics_.mediumScaled(compact_ ? 74 : 78); }

double ClockTempoBadge::ledLevel() const {
    // pulseAt_ stays set after the fade; beatLEDLevel then gives 0 by itself.
    if (!state_.isActive || !pulseAt_) return 0.0;
    return beatLEDLevel(scheduler_.now() - *pulseAt_);
}

bool ClockTempoBadge::isFollowingLED() const { return ledTimer_.isActive(); }

juce::Rectangle<float> ClockTempoBadge::cardArea() const {
    // The half point inset keeps the 1 point outline, centred on the card's edge, inside the
    // preferred size.
    return getLocalBounds().toFloat().withSizeKeepingCentre(f(preferredWidth()), f(metrics_.mediumScaled(28))).reduced(0.5f);
}

juce::Rectangle<float> ClockTempoBadge::ringArea() const {
    const float side = f(metrics_.mediumScaled(9));
    // withWidth keeps the left edge, which puts the ring at the card's 8 point padding; the last
    // step makes it a square centred in the height.
    return cardArea().reduced(8.0f, 0.0f).withWidth(side).withSizeKeepingCentre(side, side);
}

// The glow's shadow reaches 8 points past the core, which is at most 1.22 times its ring.
void ClockTempoBadge::repaintLED() { repaint(ringArea().expanded(10.0f).getSmallestIntegerContainer()); }

// Repaints the LED, and only it, about sixty times a second until it is dark again; a clock that
// stops mid-pulse darkens it at once and ends the repaints.
void ClockTempoBadge::followLED() {
    // The running task reads pulseAt_ afresh at each tick, so it follows a newer pulse without
    // being restarted.
    if (ledTimer_.isActive()) return;
    ledTimer_ = scheduler_.repeatEvery(std::chrono::milliseconds(16), [this] {
        // Repainting comes before the check so that the last tick still clears the remaining
        // light.
        repaintLED();
        if (!pulseAt_ || scheduler_.now() - *pulseAt_ > std::chrono::milliseconds(310)) ledTimer_.cancel();
    });
}

void ClockTempoBadge::paint(juce::Graphics& g) {
    const bool active = state_.isActive;
    const auto& m = metrics_;
    const auto card = cardArea();
    if (active) {
        juce::Path shape;
        shape.addRoundedRectangle(card, 7.0f);
        juce::DropShadow(juce::Colours::white.withAlpha(0.08f), 6, {}).drawForPath(g, shape);
    }
    g.setColour(juce::Colours::white.withAlpha(active ? 0.075f : 0.035f));
    g.fillRoundedRectangle(card, 7.0f);
    g.setColour(juce::Colours::white.withAlpha(active ? 0.34f : 0.16f));
    g.drawRoundedRectangle(card, 7.0f, 1.0f);

    auto row = card.reduced(8.0f, 0.0f);
    const auto ring = ringArea();
    row.removeFromLeft(ring.getWidth());
    // Read once, so that the core's size, its glow and its brightness belong to the same moment.
    const double k = ledLevel();
    g.setColour(juce::Colours::white.withAlpha(active ? 0.56f : 0.24f));
    g.drawEllipse(ring.reduced(0.5f), 1.0f);
    // The core swells from 6 to 7.32 units before scaling, at full light.
    const float coreSide = f(m.mediumScaled(6) * (1.0 + 0.22 * k));
    const auto core = ring.withSizeKeepingCentre(coreSide, coreSide);
    if (k > 0.0) {
        juce::Path glow;
        glow.addEllipse(core);
        juce::DropShadow(juce::Colours::white.withAlpha(f(0.34 * k)), static_cast<int>(4 + 4 * k), {}).drawForPath(g, glow);
    }
    g.setColour(juce::Colours::white.withAlpha(active ? f(0.52 + 0.34 * k) : 0.22f));
    g.fillEllipse(core);
    row.removeFromLeft(6.0f);
    // The text gets its nominal width or what is left of the row, whichever is less; a longer
    // tempo is then shrunk by the fitting below.
    const auto text = row.withWidth(std::min(row.getWidth(), f(m.mediumScaled(compact_ ? 40 : 44))));
    const auto font = AppTypography::font(f(m.utilityScaled(9.2)), FontWeight::bold);
    g.setColour(juce::Colours::white.withAlpha(active ? 0.86f : 0.58f));
    FittedLine::fit(font, ClockTempoTexts::tempoText(state_), text.getWidth(), 0.82f).draw(g, text, juce::Justification::centredLeft);
}

void ClockTempoBadge::mouseUp(const juce::MouseEvent& event) {
    // A press that turned into a drag, or was let go outside the badge, does not open anything.
    if (event.mouseWasClicked() && contains(event.getPosition()) && onOpen) onOpen();
}

} // namespace torvane
