#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/content/WindowLayoutRequest.h"

namespace torvane {

// The main view's own state, beside what the engine holds: lives as long as the window.
struct ContentState {
    bool showInputSourcePopover = false;
    bool showClockSourcePopover = false;
    bool showPanicDestinationPopover = false;
    bool showSettingsPopover = false;
    // The keyboard highlight of each selector popover: a row id, absent when nothing is highlighted.
    std::optional<std::string> highlightedMIDIInputPopoverRowID;
    std::optional<std::string> highlightedClockSourcePopoverRowID;
    std::optional<std::string> highlightedPanicDestinationPopoverRowID;
    bool isChannelSelectorHeaderExpanded = false;
    // Absent until the window first leaves several channels for one.
    std::optional<std::set<std::int64_t>> lastMultiChannelVisibleSet;
    std::optional<std::int64_t> lastInspectedChannel;
    std::uint64_t explicitWindowFitRevision = 0;
    InitialGlobalLogPresentation initialGlobalLog;
    int emptyInputFlashStep = 0;
    std::uint64_t emptyInputFlashGeneration = 0;
    int panicFlashStep = 0;
    std::uint64_t panicFlashGeneration = 0;
    bool pinWindow = false;

    friend bool operator==(const ContentState&, const ContentState&) = default;
};

} // namespace torvane
