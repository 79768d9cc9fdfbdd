#include "app/content/MonitoringStatus.h"

#include <cmath>

namespace torvane {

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
    if (isNoInputSelected()) return {Kind::idle, "No Input"};
    if (isSelectedInputUnavailable) return {Kind::waiting, "Waiting for saved input"};
    if (isWaitingForMIDIActivity) return {Kind::waiting, waitingForInputText()};
    return {isActivelyMonitoring() ? Kind::monitoring : Kind::standby, {}};
}

bool MonitoringFacts::usesInactivePanelState() const {
    const auto kind = status().kind;
    return !(hasUsableInput() && (kind == MonitoringStatus::Kind::waiting || kind == MonitoringStatus::Kind::monitoring));
}

double statusPulsePhase(MonitoringStatus::Kind status, bool noInputSelected, double secondsSinceReferenceDate) {
    double frequency = 1.25;
    switch (status) {
    case MonitoringStatus::Kind::idle: frequency = 1.25; break;
    case MonitoringStatus::Kind::waiting:
    case MonitoringStatus::Kind::standby: frequency = 80.0 / 27.0; break;
    case MonitoringStatus::Kind::monitoring: frequency = 4.0; break;
    }
    if (noInputSelected) frequency *= 2.0;
    return (std::sin(secondsSinceReferenceDate * frequency) + 1.0) * 0.5;
}

double emptyInputAttentionBoost(bool noInputSelected, int flashStep) {
    if (!noInputSelected || flashStep <= 0) return 0.0;
    return flashStep % 2 == 1 ? 1.0 : 0.35;
}

} // namespace torvane
