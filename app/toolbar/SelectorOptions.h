#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/content/ContentActions.h"

namespace torvane {

// A row of the MIDI input or clock-source popover: -1 no input, -2 all, -3 the virtual
// destination, else a source's id; absent only on the clock's "Auto" row.
struct MIDIInputSelectionOption {
    std::string id;
    std::string title;
    std::optional<std::int32_t> inputID;
    friend bool operator==(const MIDIInputSelectionOption&, const MIDIInputSelectionOption&) = default;
};

// A row of the panic-destination popover: absent all destinations, -1 none, else a destination's id.
struct PanicDestinationSelectionOption {
    std::string id;
    std::string title;
    std::optional<std::int32_t> destinationID;
    friend bool operator==(const PanicDestinationSelectionOption&, const PanicDestinationSelectionOption&) = default;
};

// The rows of the three selector popovers, worked out from the engine at every use (never kept),
// the keyboard's highlight rules and the commits. Main thread only.
namespace SelectorOptions {

std::vector<MIDIInputSelectionOption> inputModeOptions();
MIDIInputSelectionOption virtualInputOption();
std::vector<PanicDestinationSelectionOption> fixedPanicDestinationOptions();

std::vector<MIDIInputSelectionOption> inputSourceOptions(const MIDIManager& engine);
std::vector<std::string> inputPopoverRows(const MIDIManager& engine);
std::optional<std::string> selectedInputRowID(const MIDIManager& engine);
std::vector<MIDIInputSelectionOption> clockSourceOptions(const MIDIManager& engine);
std::vector<std::string> navigableClockSourceRows(const MIDIManager& engine);
std::optional<std::string> selectedClockSourceOptionID(const MIDIManager& engine);
std::vector<PanicDestinationSelectionOption> outputDestinationOptions(const MIDIManager& engine);
std::vector<std::string> panicDestinationOptions(const MIDIManager& engine);
std::optional<std::string> selectedPanicDestinationOptionID(const MIDIManager& engine);

// The highlight a popover opens with: the selected row when it can be reached, else the first.
std::optional<std::string> resolvedHighlightedRowID(const std::optional<std::string>& selected,
                                                    const std::vector<std::string>& rows);
// The highlight after an arrow key: never wraps; a highlight that has gone restarts at the first row.
std::optional<std::string> adjacentPopoverRowID(const std::optional<std::string>& current,
                                                const std::vector<std::string>& rows, bool moveUp);

// The list caps of the scrolling popovers for the visible screen height (none: no screen).
double selectorPopoverMaxListHeight(std::optional<double> visibleScreenHeight);
double panicDestinationPopoverMaxListHeight(std::optional<double> visibleScreenHeight);

} // namespace SelectorOptions

// What the popovers and their keys do to the main view and the engine.
class SelectorActions {
public:
    explicit SelectorActions(ContentActions& actions) : actions_(actions) {}

    ContentState& state() { return actions_.state(); }

    // The opening actions with their initial highlight.
    void openInputSourcePopover();
    void openClockSourcePopover();
    void openPanicDestinationPopover();
    // I, B and K: close the popover when shown, else open it.
    void toggleInputSourcePopover();
    void toggleClockSourcePopover();
    void togglePanicDestinationPopover();

    void selectInputOption(std::optional<std::int32_t> inputID);
    void selectClockSourceOption(std::optional<std::int32_t> inputID);
    void selectPanicDestinationOption(const PanicDestinationSelectionOption& option);

    // The keys of the first shown selector popover (input, clock source, panic destination).
    void moveSelectorHighlight(bool moveUp);
    void commitSelectorHighlight();
    void closeSelectorPopover();

private:
    ContentActions& actions_;
};

} // namespace torvane
