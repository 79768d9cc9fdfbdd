#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "model/MIDIClockTempoState.h"
#include "platform/time/WallTime.h"

namespace torvane {

// Turns MIDI timing clock (24 ticks a quarter note) into a steady tempo and a beat pulse. It follows
// one source at a time, rejects stray intervals, averages a window of them, smooths the shown value
// with hysteresis and publishes at a bounded rate. A plain value with no clock of its own: every
// step takes the message's time stamp, and the owner decides when the clock has gone quiet. It
// never allocates after the active source is recorded.
class MIDIClockTempoTracker {
public:
    static constexpr int ticksPerQuarterNote = 24;
    static constexpr double shortestInterval = 0.002;
    static constexpr double longestInterval = 0.25;
    static constexpr double outlierLowFactor = 0.45;
    static constexpr double outlierHighFactor = 2.2;
    static constexpr std::size_t intervalsForOutlierCheck = 12;
    static constexpr int outliersThatEmptyTheWindow = 4;
    static constexpr std::size_t windowSize = 48;
    static constexpr std::size_t intervalsForTempo = 6;
    static constexpr double slowestBPM = 20.0;
    static constexpr double fastestBPM = 300.0;
    static constexpr double jumpBPM = 2.0;
    static constexpr double smoothingFactor = 0.25;
    static constexpr double hysteresisBPM = 0.6;
    static constexpr double unchangedPublishSpacing = 0.2;
    // Long before any clock message (0001-01-01).
    static constexpr WallTime distantPast{-63'114'076'800.0};

    // A timing clock (F8). A source other than the one followed, or none while one is followed,
    // is ignored. Nothing when there is nothing to publish.
    std::optional<MIDIClockTempoUpdate> handleClockTick(WallTime timestamp, const MIDIClockSourceIdentity& source) {
        return clockTickFrom(timestamp, &source);
    }
    std::optional<MIDIClockTempoUpdate> handleClockTick(WallTime timestamp) { return clockTickFrom(timestamp, nullptr); }
    // Start (FA) or Continue (FB): the next tick starts counting a quarter note anew.
    std::optional<MIDIClockTempoUpdate> handleStart(WallTime timestamp, const MIDIClockSourceIdentity& source) {
        return startFrom(timestamp, &source);
    }
    std::optional<MIDIClockTempoUpdate> handleStart(WallTime timestamp) { return startFrom(timestamp, nullptr); }
    // The clock stopped or went quiet: starts over, but keeps the last tempo so that a clock that
    // starts again shows it at once. Returns that tempo, inactive.
    MIDIClockTempoState reset();

    // Adds an interval between ticks to the window, or counts it as an outlier.
    void appendInterval(double seconds);
    // The window's mean tempo, when there are enough intervals and it is plausible.
    std::optional<double> averageBPM() const;
    // The tempo to show for a new average; updates the smoothing.
    double smoothedDisplayBPM(double averageBPM);
    // The upper median of the window.
    std::optional<double> medianInterval() const;

    std::optional<WallTime> lastTickAt() const { return lastTickAt_; }
    std::span<const double> intervals() const { return {intervals_.data(), intervalCount_}; }  // oldest first
    int ticksIntoQuarterNote() const { return ticksIntoQuarterNote_; }
    WallTime lastPublishedAt() const { return lastPublishedAt_; }
    const MIDIClockTempoState& lastPublishedState() const { return lastPublishedState_; }
    std::optional<double> lastValidDisplayBPM() const { return lastValidDisplayBPM_; }
    std::optional<double> smoothedDisplayBPM() const { return smoothedDisplayBPM_; }
    const std::optional<MIDIClockSourceIdentity>& activeSource() const { return activeSource_; }
    int consecutiveOutlierCount() const { return consecutiveOutlierCount_; }

private:
    // A null source stands for a message without a source identity.
    std::optional<MIDIClockTempoUpdate> clockTickFrom(WallTime timestamp, const MIDIClockSourceIdentity* source);
    std::optional<MIDIClockTempoUpdate> startFrom(WallTime timestamp, const MIDIClockSourceIdentity* source);
    bool acceptsSource(const MIDIClockSourceIdentity* source);
    void countOutlier();
    MIDIClockTempoUpdate publish(const MIDIClockTempoState& state, WallTime timestamp, bool isQuarterNotePulse);

    std::optional<WallTime> lastTickAt_;
    std::array<double, windowSize> intervals_{};
    std::array<double, windowSize> sortedIntervals_{};  // the same intervals in ascending order, for the median
    std::size_t intervalCount_ = 0;
    int ticksIntoQuarterNote_ = 0;
    WallTime lastPublishedAt_ = distantPast;
    MIDIClockTempoState lastPublishedState_ = MIDIClockTempoState::inactive;
    std::optional<double> lastValidDisplayBPM_;
    std::optional<double> smoothedDisplayBPM_;
    std::optional<MIDIClockSourceIdentity> activeSource_;
    int consecutiveOutlierCount_ = 0;
};

} // namespace torvane
