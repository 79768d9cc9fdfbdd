/*
 * Turns the arrival times of clock ticks into a steady whole-number tempo. Each accepted tick adds
 * its distance from the previous one to a window of intervals, whose mean is smoothed into the
 * shown tempo; a result is returned on a quarter-note pulse, on a change, or after enough time
 * without one. The window is held twice, in arrival order and sorted, and both copies must change
 * together. The last shown tempo outlives a reset.
 */
#include "model/MIDIClockTempoTracker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace torvane {

std::optional<MIDIClockTempoUpdate> MIDIClockTempoTracker::clockTickFrom(
    WallTime timestamp, const MIDIClockSourceIdentity* source) {
    if (!acceptsSource(source)) return std::nullopt;

    ticksIntoQuarterNote_ = (ticksIntoQuarterNote_ + 1) % ticksPerQuarterNote;
    const bool isPulse = ticksIntoQuarterNote_ == 0;
    if (lastTickAt_) appendInterval(timestamp - *lastTickAt_);
    // Moves on even when the interval was rejected, so the next one is measured from this tick and
    // a long gap is counted once.
    lastTickAt_ = timestamp;
    // Without a usable average the previous tempo stays shown.
    if (const auto average = averageBPM()) lastValidDisplayBPM_ = smoothedDisplayBPM(*average);

    MIDIClockTempoState state = MIDIClockTempoState::inactive;
    if (lastValidDisplayBPM_) {
        state = {lastValidDisplayBPM_, true, isPulse ? timestamp : lastPublishedState_.lastQuarterNotePulseAt};
    }
    if (isPulse || state != lastPublishedState_ || timestamp - lastPublishedAt_ >= unchangedPublishSpacing) {
        return publish(state, timestamp, isPulse);
    }
    return std::nullopt;
}

std::optional<MIDIClockTempoUpdate> MIDIClockTempoTracker::startFrom(
    WallTime timestamp, const MIDIClockSourceIdentity* source) {
    if (!acceptsSource(source)) return std::nullopt;

    // Keeps the pause before the start from being measured as an interval. The window itself
    // survives, so the earlier tempo carries on.
    lastTickAt_.reset();
    ticksIntoQuarterNote_ = 0;
    if (!lastValidDisplayBPM_) return std::nullopt;
    return publish({lastValidDisplayBPM_, true, timestamp}, timestamp, true);
}

MIDIClockTempoState MIDIClockTempoTracker::reset() {
    const MIDIClockTempoState stopped{lastValidDisplayBPM_, false, lastPublishedState_.lastQuarterNotePulseAt};
    lastTickAt_.reset();
    // Zeroing the count is enough to empty both copies of the window, as entries beyond it are
    // ignored.
    intervalCount_ = 0;
    ticksIntoQuarterNote_ = 0;
    lastPublishedAt_ = distantPast;
    lastPublishedState_ = stopped;
    smoothedDisplayBPM_.reset();
    // Lets the next identified source be adopted.
    activeSource_.reset();
    consecutiveOutlierCount_ = 0;
    return stopped;
}

void MIDIClockTempoTracker::appendInterval(double seconds) {
    // Written so that a NaN interval counts as an outlier too.
    if (!(seconds >= shortestInterval && seconds <= longestInterval)) {
        countOutlier();
        return;
    }
    if (intervalCount_ >= intervalsForOutlierCheck) {
        // The median barely moves when one odd interval gets in, which keeps the accepted range
        // stable.
        const double median = *medianInterval();
        if (seconds < outlierLowFactor * median || seconds > outlierHighFactor * median) {
            countOutlier();
            return;
        }
    }
    consecutiveOutlierCount_ = 0;
    const auto sortedBegin = sortedIntervals_.begin();
    if (intervalCount_ == windowSize) {
        // The window is full here, so the search may span the whole array. Among equal intervals
        // it does not matter which is removed.
        const auto oldest = std::lower_bound(sortedBegin, sortedIntervals_.end(), intervals_[0]);
        std::move(oldest + 1, sortedIntervals_.end(), oldest);
        std::move(intervals_.begin() + 1, intervals_.end(), intervals_.begin());
        --intervalCount_;
    }
    const auto sortedEnd = sortedBegin + static_cast<std::ptrdiff_t>(intervalCount_);
    // Opens a gap at the sorted position: 0.021 goes between 0.020 and 0.022. The ranges overlap,
    // hence the move from the back.
    const auto slot = std::upper_bound(sortedBegin, sortedEnd, seconds);
    std::move_backward(slot, sortedEnd, sortedEnd + 1);
    *slot = seconds;
    intervals_[intervalCount_++] = seconds;
}

std::optional<double> MIDIClockTempoTracker::averageBPM() const {
    if (intervalCount_ < intervalsForTempo) return std::nullopt;
    const auto window = intervals();
    const double mean = std::accumulate(window.begin(), window.end(), 0.0) / static_cast<double>(window.size());
    if (!(mean > 0.0)) return std::nullopt;
    // With MIDI's 24 clocks per quarter note, a mean of 0.02 s gives 60 / 0.48 = 125.
    const double bpm = 60.0 / (mean * ticksPerQuarterNote);
    if (bpm < slowestBPM || bpm > fastestBPM) return std::nullopt;
    return bpm;
}

double MIDIClockTempoTracker::smoothedDisplayBPM(double average) {
    // std::round takes halves away from zero.
    if (!lastValidDisplayBPM_) {
        smoothedDisplayBPM_ = average;
        return std::round(average);
    }
    const double shown = *lastValidDisplayBPM_;
    // A large change is adopted at once instead of being approached through the smoothing.
    if (std::abs(average - shown) >= jumpBPM) {
        smoothedDisplayBPM_ = average;
        return std::round(average);
    }
    const double smoothed =
        smoothedDisplayBPM_ ? *smoothedDisplayBPM_ + (average - *smoothedDisplayBPM_) * smoothingFactor : average;
    smoothedDisplayBPM_ = smoothed;
    const double rounded = std::round(smoothed);
    if (rounded == shown) return shown;
    // Stops flicker between neighbours: with 120 shown, a smoothed 120.6 rounds to 121 but appears
    // only if 0.6 reaches the threshold. The smoothed value keeps its fraction either way.
    return std::abs(smoothed - shown) >= hysteresisBPM ? rounded : shown;
}

std::optional<double> MIDIClockTempoTracker::medianInterval() const {
    if (intervalCount_ == 0) return std::nullopt;
    // For an even count this is the upper of the two middle values.
    return sortedIntervals_[intervalCount_ / 2];
}

bool MIDIClockTempoTracker::acceptsSource(const MIDIClockSourceIdentity* source) {
    // Once a source is followed, ticks without an identity are refused; before that they are
    // accepted but adopt nothing.
    if (activeSource_) return source && *source == *activeSource_;
    if (source) activeSource_ = *source;
    return true;
}

void MIDIClockTempoTracker::countOutlier() {
    // After a real tempo change the new intervals can all look like outliers against the old
    // median; emptying the window lets the new tempo be measured.
    if (++consecutiveOutlierCount_ >= outliersThatEmptyTheWindow) {
        intervalCount_ = 0;
        consecutiveOutlierCount_ = 0;
    }
}

MIDIClockTempoUpdate MIDIClockTempoTracker::publish(const MIDIClockTempoState& state, WallTime timestamp,
                                                    bool isQuarterNotePulse) {
    lastPublishedState_ = state;
    lastPublishedAt_ = timestamp;
    return {state, isQuarterNotePulse};
}

} // namespace torvane
