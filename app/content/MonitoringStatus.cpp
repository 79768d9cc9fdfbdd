/*
 * Derives the status pill's kind and text from the engine's facts, and its pulse from the time
 * passed in. status() tests the facts in order of priority, and the panels' dimmed look follows
 * from its result, so the two change together. The pulse functions store nothing: a caller can
 * show the sampled value and then ask when the next different one is due.
 */
#include "app/content/MonitoringStatus.h"

#include <algorithm>
#include <cmath>

namespace torvane {

// Virtual destination monitoring counts as an input whatever is selected. Otherwise this tests the
// selection's kind, not its identifier: a source with identifier -1 passes here, but status()
// makes it idle, so the panels still dim.
bool MonitoringFacts::hasUsableInput() const {
    if (isVirtualDestinationMonitoring) return true;
    return inputSelection.kind() != InputSelection::Kind::none && !isSelectedInputUnavailable;
}

std::string MonitoringFacts::waitingForInputText() const {
    const auto kind = inputSelection.kind();
    if (kind == InputSelection::Kind::none || kind == InputSelection::Kind::all) return "Waiting for MIDI";
    return inputSelectionTitle ? "Waiting for " + *inputSelectionTitle : "Waiting for MIDI";
}

MonitoringStatus MonitoringFacts::status() const {
    using Kind = MonitoringStatus::Kind;
    if (isVirtualDestinationMonitoring) {
        if (isPaused) return {Kind::standby, {}};
        if (isWaitingForMIDIActivity) return {Kind::waiting, "Waiting for Virtual Input"};
        return {Kind::monitoring, {}};
    }
    // The order decides: without an input the later flags are not consulted. Waiting also comes
    // before pause here, so a paused selection still waiting for activity reads as waiting; the
    // virtual branch tests pause first.
    if (isNoInputSelected()) return {Kind::idle, "No Input"};
    if (isSelectedInputUnavailable) return {Kind::waiting, "Waiting for saved input"};
    if (isWaitingForMIDIActivity) return {Kind::waiting, waitingForInputText()};
    return {isActivelyMonitoring() ? Kind::monitoring : Kind::standby, {}};
}

bool MonitoringFacts::usesInactivePanelState() const {
    const auto kind = status().kind;
    // The kind alone is not enough, because an unavailable saved input also reports waiting.
    return !(hasUsableInput() && (kind == MonitoringStatus::Kind::waiting || kind == MonitoringStatus::Kind::monitoring));
}

namespace {

constexpr double pi = 3.14159265358979323846;
// The pill's frame interval at every pace.
constexpr double pulseFrameSeconds = 0.08;

// In radians per second.
double statusPulseFrequency(MonitoringStatus::Kind status, bool noInputSelected) {
    double frequency = 1.25;
    switch (status) {
    case MonitoringStatus::Kind::idle: frequency = 1.25; break;
    case MonitoringStatus::Kind::waiting:
    // About 2.96 radians per second, a cycle of roughly 2.12 s.
    case MonitoringStatus::Kind::standby: frequency = 80.0 / 27.0; break;
    case MonitoringStatus::Kind::monitoring: frequency = 4.0; break;
    }
    return noInputSelected ? 2.0 * frequency : frequency;
}

} // namespace

double statusPulsePhase(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate) {
    return (std::sin(secondsSinceReferenceDate * statusPulseFrequency(status, noInputSelected)) + 1.0) * 0.5;
}

double sampledStatusPulsePhase(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate) {
    const double frequency = statusPulseFrequency(status, noInputSelected);
    const double cycleSeconds = 2.0 * pi / frequency;
    // Rounding half the count and doubling it keeps it even, which the mirroring needs. At 1.25
    // radians per second the cycle is 5.03 s: 5.03 / 0.16 rounds to 31, giving 62 steps of about
    // 0.081 s.
    const auto steps = std::max<long long>(4, 2 * std::llround(cycleSeconds / (2.0 * pulseFrameSeconds)));
    const double turns = secondsSinceReferenceDate * frequency / (2.0 * pi);
    // Subtracting the floor keeps the fraction non-negative for times before the reference too;
    // the clamp catches a fraction rounded up to a whole turn.
    const auto step = std::clamp(static_cast<long long>(std::floor((turns - std::floor(turns)) * static_cast<double>(steps))),
                                 0LL, steps - 1);
    // The second remainder is needed because % keeps the sign. With 20 steps, step 3 mirrors to 7
    // and shows 3; step 12 gives -2, then 18, and shows 12.
    const long long mirrored = ((steps / 2 - step) % steps + steps) % steps;
    const long long shown = std::min(step, mirrored);
    return (std::sin(2.0 * pi * static_cast<double>(shown) / static_cast<double>(steps)) + 1.0) * 0.5;
}

double nextSampledStatusPulseChange(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate) {
    const double frequency = statusPulseFrequency(status, noInputSelected);
    const double cycleSeconds = 2.0 * pi / frequency;
    // Must stay the same formula as in sampledStatusPulsePhase, or the boundaries found here would
    // not be those where the value changes.
    const auto steps = std::max<long long>(4, 2 * std::llround(cycleSeconds / (2.0 * pulseFrameSeconds)));
    const double stepSeconds = cycleSeconds / static_cast<double>(steps);
    const double shown = sampledStatusPulsePhase(status, noInputSelected, secondsSinceReferenceDate);
    const double turns = secondsSinceReferenceDate * frequency / (2.0 * pi);
    const double cycleStart = std::floor(turns) * cycleSeconds;
    const auto step = static_cast<long long>(std::floor((turns - std::floor(turns)) * static_cast<double>(steps)));
    // Mirrored phases show the same value: the next step that differs, within a cycle.
    double next = cycleStart + static_cast<double>(step + 1) * stepSeconds;
    // Neighbouring steps can mirror each other: with 62 steps, 15 and 16 show the same value, so
    // from step 15 the next change is at step 17.
    for (long long ahead = 1; ahead < steps; ++ahead) {
        next = cycleStart + static_cast<double>(step + ahead) * stepSeconds;
        // Sampled a little after the boundary, where the step surely is the next one.
        if (sampledStatusPulsePhase(status, noInputSelected, next + stepSeconds * 1e-3) != shown) break;
    }
    // Rounding may put a boundary just before the given time; the result is never earlier than
    // that time.
    return std::max(next, secondsSinceReferenceDate);
}

double emptyInputAttentionBoost(bool noInputSelected, int flashStep) {
    if (!noInputSelected || flashStep <= 0) return 0.0;
    return flashStep % 2 == 1 ? 1.0 : 0.35;
}

} // namespace torvane
