#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>

#include "model/MIDIClockTempoState.h"
#include "platform/time/Scheduler.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The texts of the clock tempo badge.
namespace ClockTempoTexts {
// "120 BPM" (halves away from zero), "BPM" without a tempo.
std::string tempoText(const MIDIClockTempoState& state);
std::string accessibilityLabel(const MIDIClockTempoState& state);
inline constexpr const char* help = "Select MIDI Clock Source (B)";
} // namespace ClockTempoTexts

// The beat LED's light, 0...1, `elapsed` after the newest quarter-note pulse: it lights over 50 ms
// (easing out), holds until 90 ms and fades over 220 ms (easing out), dark from 310 ms on.
double beatLEDLevel(Duration elapsed);

// The badge: the beat LED and the tempo on a small card; a click opens the clock-source popover.
// It repaints on its own only while the LED changes after a pulse.
class ClockTempoBadge final : public juce::Component, public juce::SettableTooltipClient {
public:
    explicit ClockTempoBadge(Scheduler& scheduler);
    ~ClockTempoBadge() override;

    std::function<void()> onOpen;

    void setState(const MIDIClockTempoState& state, std::uint64_t beatPulseID, const ResponsiveMetrics& metrics,
                  bool compact);
    double preferredWidth() const;
    double ledLevel() const;
    // Whether the LED is being repainted after a pulse.
    bool isFollowingLED() const;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void followLED();
    void repaintLED();
    juce::Rectangle<float> cardArea() const;
    juce::Rectangle<float> ringArea() const;

    Scheduler& scheduler_;
    MIDIClockTempoState state_ = MIDIClockTempoState::inactive;
    std::optional<std::uint64_t> beatPulseID_;
    std::optional<MonotonicTime> pulseAt_;
    ResponsiveMetrics metrics_;
    bool compact_ = false;
    ScopedTask ledTimer_;
};

} // namespace torvane
