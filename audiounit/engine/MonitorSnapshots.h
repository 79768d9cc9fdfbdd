#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/ChannelState.h"
#include "model/MIDIControllerDefinition.h"
#include "model/MIDIEvent.h"

// What the monitor store hands the panels: plain values, built on demand from the store's state.
namespace torvane {

// The six event kinds the panels may hide from their event lists.
struct MonitorEventDisplayFilters {
    bool showNoteEvents = true;
    bool showControlChangeEvents = true;
    bool showProgramChangeEvents = true;
    bool showPitchBendEvents = true;
    bool showPressureEvents = true;
    bool showSystemEvents = true;

    friend bool operator==(const MonitorEventDisplayFilters&, const MonitorEventDisplayFilters&) = default;
};

// One line of a rolling event list.
struct MonitorEventRowSnapshot {
    MIDIEvent event;
    std::string displayText;

    friend bool operator==(const MonitorEventRowSnapshot&, const MonitorEventRowSnapshot&) = default;
};

// One watched controller of the inspected channel.
struct WatchedControllerRowSnapshot {
    MIDIControllerDefinition controller;
    std::string label;
    std::optional<std::int64_t> value;  // 0...127, none before the controller was received

    friend bool operator==(const WatchedControllerRowSnapshot&, const WatchedControllerRowSnapshot&) = default;
};

// Everything the single-channel inspector panel draws.
struct SelectedChannelMonitorSnapshot {
    std::int64_t selectedChannelNumber = 1;
    std::optional<std::string> channelLabel;
    bool showsChannelIdentity = false;
    bool showsPersistentChannelState = true;
    ChannelState channelState{1};
    bool isPaused = false;
    bool isFresh = false;  // the channel was active less than freshForSeconds ago
    bool hasHeldNotes = false;
    double activityIntensity = 0.0;
    std::string noteStatusLabel;
    std::optional<std::string> noteValue;
    std::optional<std::string> heldSummary;
    std::string programChangePrimaryText;
    std::optional<std::string> programChangeHistoryText;
    std::optional<std::string> velocityValue;
    double velocityFraction = 0.0;  // 0...1
    std::optional<std::string> pitchBendDisplayText;
    double pitchBendFraction = 0.0;  // -1...1
    std::optional<std::string> pressureValue;
    double pressureFraction = 0.0;  // 0...1
    std::vector<WatchedControllerRowSnapshot> watchedControllerRows;
    std::vector<MonitorEventRowSnapshot> rollingEventRows;  // newest first
    MonitorEventDisplayFilters eventDisplayFilters;
    std::string emptyEventListText;

    static constexpr double freshForSeconds = 0.45;

    friend bool operator==(const SelectedChannelMonitorSnapshot&, const SelectedChannelMonitorSnapshot&) = default;
};

} // namespace torvane
