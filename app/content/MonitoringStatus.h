#pragma once

#include <optional>
#include <string>

#include "app/engine/InputSelection.h"

namespace torvane {

// What the toolbar's status pill says about monitoring.
struct MonitoringStatus {
    enum class Kind { idle, waiting, monitoring, standby };
    Kind kind = Kind::idle;
    std::string text;  // idle and waiting only
    friend bool operator==(const MonitoringStatus&, const MonitoringStatus&) = default;
};

// The engine's values the status is made from, read on the main thread at each evaluation.
struct MonitoringFacts {
    InputSelection inputSelection;
    std::optional<std::string> inputSelectionTitle;
    bool isMonitoring = false;
    bool isPaused = false;
    bool isWaitingForMIDIActivity = false;
    bool isVirtualDestinationMonitoring = false;
    bool isSelectedInputUnavailable = false;

    // No input: the none choice, or a source whose identifier is -1.
    bool isNoInputSelected() const { return inputSelection.identifier() == InputSelection::noneID; }
    bool isActivelyMonitoring() const { return isMonitoring && !isPaused && !isSelectedInputUnavailable; }
    bool hasUsableInput() const;
    std::string waitingForInputText() const;
    MonitoringStatus status() const;
    // Whether the channel panels take their dimmed look: unless a usable input is being waited for
    // or monitored.
    bool usesInactivePanelState() const;
};

// The status pill's pulse, 0...1, at `secondsSinceReferenceDate`; twice as fast without an input.
double statusPulsePhase(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate);

// The pulse as the pill shows it: the same wave sampled at fixed phases, an even number of them per
// cycle, about 12.5 a second. The value holds from one phase to the next, so the pill changes only
// there, and each cycle shows the very same values again (those of mirrored phases, sin(x) and
// sin(pi - x), are the same double), so the look at each of them can be drawn once and kept.
double sampledStatusPulsePhase(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate);

// The time (in the same seconds) at which the sampled pulse next shows another value than at
// `secondsSinceReferenceDate`: the pill's next frame.
double nextSampledStatusPulseChange(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate);

// The empty-input flash's boost of the pill: 0 unless no input is selected and the flash is on;
// then 1 on odd steps, 0.35 on even ones.
double emptyInputAttentionBoost(bool noInputSelected, int flashStep);

} // namespace torvane
