/*
 * Builds the rows of the input, clock source and panic destination selectors from the engine's
 * state, and carries out opening, highlighting and choosing in them. The free functions read the
 * engine and return fresh lists. The state remembers a highlight only as a row id, so each move or
 * commit builds the list again and looks the id up in it. Opening sets the highlight, moving steps
 * it through the rows, and committing hands the matching row's value to a select method, which
 * closes the popover before it touches the engine.
 */
#include "app/toolbar/SelectorOptions.h"

#include <algorithm>

namespace torvane {
namespace SelectorOptions {
namespace {

std::string decimal(std::int32_t value) { return std::to_string(value); }

// The selection as a single number. The modes and the virtual input have numbers of their own
// beside the sources, so one comparison finds the selected row.
std::int32_t selectionAsSourceID(const MIDIManager& engine) { return engine.inputSelection->identifier(); }

template <typename Option>
std::vector<std::string> idsOf(const std::vector<Option>& options) {
    std::vector<std::string> ids;
    for (const auto& option : options) ids.push_back(option.id);
    return ids;
}

} // namespace

// Both modes carry a reserved identifier, not an empty one. An empty inputID has a meaning only
// among the clock rows, where it stands for auto.
std::vector<MIDIInputSelectionOption> inputModeOptions() {
    return {{"none", "No Input", InputSelection::noneID}, {"all", "All Inputs", InputSelection::allID}};
}

MIDIInputSelectionOption virtualInputOption() { return {"virtual", "Torvane Virtual Input", InputSelection::virtualDestinationID}; }

// Here -1 means no destination and an empty id means all of them, so an empty target must not be
// read as "none".
std::vector<PanicDestinationSelectionOption> fixedPanicDestinationOptions() {
    return {{"none", "No destination", -1}, {"all", "All destinations", std::nullopt}};
}

std::vector<MIDIInputSelectionOption> inputSourceOptions(const MIDIManager& engine) {
    std::vector<MIDIInputSelectionOption> options;
    const std::int32_t selected = selectionAsSourceID(engine);
    // A selected input that the engine reports as unavailable gets a row of its own at the top, so
    // the selection still shows. Its prefix keeps it apart from a listed source: 7 gives
    // "unavailable-7" here and "source-7" below.
    if (engine.isInputSourceUnavailable(selected)) {
        options.push_back({"unavailable-" + decimal(selected), engine.unavailableSavedInputLabel().value_or("Unavailable input"),
                           selected});
    }
    for (const auto& source : *engine.inputSources) {
        // The offline mark goes into the label only. The id stays the same, so a highlight
        // survives the source going offline.
        options.push_back({"source-" + decimal(source.id),
                           source.isKnownOffline() ? source.name + " \u2014 Offline" : source.name, source.id});
    }
    return options;
}

// The order the highlight steps through: none, all, virtual, then the source rows.
std::vector<std::string> inputPopoverRows(const MIDIManager& engine) {
    std::vector<std::string> rows = idsOf(inputModeOptions());
    rows.push_back(virtualInputOption().id);
    for (auto& id : idsOf(inputSourceOptions(engine))) rows.push_back(std::move(id));
    return rows;
}

std::optional<std::string> selectedInputRowID(const MIDIManager& engine) {
    const std::int32_t selected = selectionAsSourceID(engine);
    std::vector<MIDIInputSelectionOption> all = inputModeOptions();
    all.push_back(virtualInputOption());
    for (auto& option : inputSourceOptions(engine)) all.push_back(std::move(option));
    // The first match wins, so the unavailable row comes before a listed source with the same
    // number. No match gives an empty result, and the highlight then falls back to the first row.
    for (const auto& option : all) {
        if (option.inputID == selected) return option.id;
    }
    return std::nullopt;
}

std::vector<MIDIInputSelectionOption> clockSourceOptions(const MIDIManager& engine) {
    std::vector<MIDIInputSelectionOption> options{{"auto", "Auto", std::nullopt}};
    const auto& preference = *engine.selectedClockSourcePreference;
    // A label alone is not enough: the row needs the source's number for both its id and its
    // value.
    if (const auto label = engine.unavailableClockSourceLabel(); label && preference.sourceID) {
        options.push_back({"unavailable-clock-" + decimal(*preference.sourceID), *label, preference.sourceID});
    }
    for (const auto& source : *engine.inputSources) {
        options.push_back({"clock-source-" + decimal(source.id), source.name, source.id});
    }
    return options;
}

// The rows the keyboard can reach. With source 5 unavailable and source 3 listed, these are "auto"
// and "clock-source-3"; "unavailable-clock-5" is shown but skipped.
std::vector<std::string> navigableClockSourceRows(const MIDIManager& engine) {
    std::vector<std::string> rows;
    for (const auto& option : clockSourceOptions(engine)) {
        if (!option.id.starts_with("unavailable-clock-")) rows.push_back(option.id);
    }
    return rows;
}

std::optional<std::string> selectedClockSourceOptionID(const MIDIManager& engine) {
    const auto sourceID = engine.selectedClockSourcePreference->sourceID;
    for (const auto& option : clockSourceOptions(engine)) {
        // With no preferred source, the row without an input (auto) is the selected one. Otherwise
        // the numbers must agree, which may pick the unavailable row that navigableClockSourceRows
        // leaves out.
        if (!sourceID ? !option.inputID : option.inputID == sourceID) return option.id;
    }
    return std::nullopt;
}

std::vector<PanicDestinationSelectionOption> outputDestinationOptions(const MIDIManager& engine) {
    std::vector<PanicDestinationSelectionOption> options;
    for (const auto& destination : *engine.outputDestinations) {
        options.push_back({"destination-" + decimal(destination.id), destination.name, destination.id});
    }
    return options;
}

// Keyboard order: the two fixed rows, then the destinations as the engine lists them.
std::vector<std::string> panicDestinationOptions(const MIDIManager& engine) {
    std::vector<std::string> rows = idsOf(fixedPanicDestinationOptions());
    for (auto& id : idsOf(outputDestinationOptions(engine))) rows.push_back(std::move(id));
    return rows;
}

std::optional<std::string> selectedPanicDestinationOptionID(const MIDIManager& engine) {
    const auto target = *engine.selectedPanicDestinationID;
    // The fixed rows are searched first: an empty target matches "all" and -1 matches "none"
    // before any real destination is looked at.
    for (const auto& option : fixedPanicDestinationOptions()) {
        if (option.destinationID == target) return option.id;
    }
    for (const auto& option : outputDestinationOptions(engine)) {
        if (option.destinationID == target) return option.id;
    }
    return std::nullopt;
}

// Keeps the selected row if it is among the rows, else takes the first; empty only when there are
// no rows. A selected "unavailable-clock-5" therefore puts the highlight on "auto".
std::optional<std::string> resolvedHighlightedRowID(const std::optional<std::string>& selected,
                                                    const std::vector<std::string>& rows) {
    if (selected && std::find(rows.begin(), rows.end(), *selected) != rows.end()) return selected;
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::optional<std::string> adjacentPopoverRowID(const std::optional<std::string>& current,
                                                const std::vector<std::string>& rows, bool moveUp) {
    // Must come before the clamp below, whose upper bound would be -1 for an empty list, under its
    // lower bound of 0.
    if (rows.empty()) return std::nullopt;
    if (!current) return rows.front();
    const auto found = std::find(rows.begin(), rows.end(), *current);
    // A highlighted row that has since left the list restarts at the top, whichever way the move
    // goes.
    if (found == rows.end()) return rows.front();
    const auto index = static_cast<std::ptrdiff_t>(found - rows.begin());
    // Signed arithmetic, because moving up from row 0 gives -1 before the clamp. The ends hold
    // rather than wrap: in three rows, down from index 2 stays at 2.
    const auto next = std::clamp<std::ptrdiff_t>(index + (moveUp ? -1 : 1), 0, static_cast<std::ptrdiff_t>(rows.size()) - 1);
    return rows[static_cast<std::size_t>(next)];
}

// Leaves 180 of the screen's height for everything else, within 240 to 520: a height of 900 gives
// 520, 600 gives 420, and 300 gives 240, since the floor wins over the screen.
double selectorPopoverMaxListHeight(std::optional<double> visibleScreenHeight) {
    if (!visibleScreenHeight) return 520;
    return std::max(240.0, std::min(*visibleScreenHeight - 180.0, 520.0));
}

// The same rule with 230 left over and limits of 220 and 460: a height of 600 gives 370, and 400
// gives 220.
double panicDestinationPopoverMaxListHeight(std::optional<double> visibleScreenHeight) {
    if (!visibleScreenHeight) return 460;
    return std::max(220.0, std::min(*visibleScreenHeight - 230.0, 460.0));
}

} // namespace SelectorOptions

using namespace SelectorOptions;

// The highlight is worked out after the popover has been opened, so it reflects the engine as it
// is then. The other two highlights are cleared, leaving one selector with a highlight.
void SelectorActions::openInputSourcePopover() {
    const auto& engine = actions_.engine();
    actions_.openInputSourcePopover();
    auto& state = actions_.state();
    state.highlightedClockSourcePopoverRowID.reset();
    state.highlightedPanicDestinationPopoverRowID.reset();
    state.highlightedMIDIInputPopoverRowID = resolvedHighlightedRowID(selectedInputRowID(engine), inputPopoverRows(engine));
}

void SelectorActions::openClockSourcePopover() {
    const auto& engine = actions_.engine();
    actions_.openClockSourcePopover();
    auto& state = actions_.state();
    state.highlightedMIDIInputPopoverRowID.reset();
    state.highlightedPanicDestinationPopoverRowID.reset();
    // An unavailable preference is not among the navigable rows, so the highlight then starts on
    // auto.
    state.highlightedClockSourcePopoverRowID =
        resolvedHighlightedRowID(selectedClockSourceOptionID(engine), navigableClockSourceRows(engine));
}

void SelectorActions::openPanicDestinationPopover() {
    const auto& engine = actions_.engine();
    actions_.openPanicDestinationPopover();
    auto& state = actions_.state();
    state.highlightedMIDIInputPopoverRowID.reset();
    state.highlightedClockSourcePopoverRowID.reset();
    state.highlightedPanicDestinationPopoverRowID =
        resolvedHighlightedRowID(selectedPanicDestinationOptionID(engine), panicDestinationOptions(engine));
}

// Closing clears this selector's own flag and highlight and leaves the engine alone; opening goes
// through the full open method, which sets the highlight.
void SelectorActions::toggleInputSourcePopover() {
    auto& state = actions_.state();
    if (!state.showInputSourcePopover) return openInputSourcePopover();
    state.showInputSourcePopover = false;
    state.highlightedMIDIInputPopoverRowID.reset();
}

void SelectorActions::toggleClockSourcePopover() {
    auto& state = actions_.state();
    if (!state.showClockSourcePopover) return openClockSourcePopover();
    state.showClockSourcePopover = false;
    state.highlightedClockSourcePopoverRowID.reset();
}

void SelectorActions::togglePanicDestinationPopover() {
    auto& state = actions_.state();
    if (!state.showPanicDestinationPopover) return openPanicDestinationPopover();
    state.showPanicDestinationPopover = false;
    state.highlightedPanicDestinationPopoverRowID.reset();
}

void SelectorActions::selectInputOption(std::optional<std::int32_t> inputID) {
    auto& state = actions_.state();
    auto& engine = actions_.engine();
    state.showInputSourcePopover = false;
    state.highlightedMIDIInputPopoverRowID.reset();
    // Choosing the current input again just closes the popover, without applying it anew. An empty
    // id is passed on in every case, and the selection is set before it is applied.
    if (!inputID || *inputID != engine.inputSelection->identifier()) {
        engine.setInputSelection(inputID);
        engine.applyInputSelection();
    }
}

void SelectorActions::selectClockSourceOption(std::optional<std::int32_t> inputID) {
    auto& state = actions_.state();
    auto& engine = actions_.engine();
    state.showClockSourcePopover = false;
    state.highlightedClockSourcePopoverRowID.reset();
    if (!inputID) {
        // Assigning the preference resets the tracker and updates the connection by itself.
        if (!engine.selectedClockSourcePreference->isEmpty()) engine.selectAnyClockSource();
        return;
    }
    // The engine takes the source itself, so the number is looked up in the current list. If the
    // source has gone meanwhile, the popover closes and the preference stays as it was.
    const auto& sources = *engine.inputSources;
    const auto source = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.id == *inputID; });
    if (source != sources.end()) engine.selectClockSource(*source);
}

void SelectorActions::selectPanicDestinationOption(const PanicDestinationSelectionOption& option) {
    auto& state = actions_.state();
    state.showPanicDestinationPopover = false;
    state.highlightedPanicDestinationPopoverRowID.reset();
    // Assigning the target also stores it.
    actions_.engine().selectedPanicDestinationID = option.destinationID;
}

// Moves the highlight of the first open selector, tried in the order input, clock, panic; with
// none open nothing happens. A missing highlight becomes the first row.
void SelectorActions::moveSelectorHighlight(bool moveUp) {
    auto& state = actions_.state();
    const auto& engine = actions_.engine();
    if (state.showInputSourcePopover) {
        state.highlightedMIDIInputPopoverRowID =
            adjacentPopoverRowID(state.highlightedMIDIInputPopoverRowID, inputPopoverRows(engine), moveUp);
    } else if (state.showClockSourcePopover) {
        state.highlightedClockSourcePopoverRowID =
            adjacentPopoverRowID(state.highlightedClockSourcePopoverRowID, navigableClockSourceRows(engine), moveUp);
    } else if (state.showPanicDestinationPopover) {
        state.highlightedPanicDestinationPopoverRowID =
            adjacentPopoverRowID(state.highlightedPanicDestinationPopoverRowID, panicDestinationOptions(engine), moveUp);
    }
}

// Chooses the highlighted row as a click on it would be handled by the select methods. If its id
// is no longer in the list, nothing is chosen and the popover stays open.
void SelectorActions::commitSelectorHighlight() {
    auto& state = actions_.state();
    const auto& engine = actions_.engine();
    if (state.showInputSourcePopover) {
        // A reference into the state, which selectInputOption resets. Returning straight after the
        // match keeps the loop from reading it again; the other two branches depend on the same.
        const auto& highlight = state.highlightedMIDIInputPopoverRowID;
        if (!highlight) return;
        std::vector<MIDIInputSelectionOption> all = inputModeOptions();
        all.push_back(virtualInputOption());
        for (auto& option : inputSourceOptions(engine)) all.push_back(std::move(option));
        for (const auto& option : all) {
            // The unavailable row can be committed as well: it carries the current selection's
            // number, so selectInputOption merely closes the popover.
            if (option.id == *highlight) return selectInputOption(option.inputID);
        }
    } else if (state.showClockSourcePopover) {
        const auto& highlight = state.highlightedClockSourcePopoverRowID;
        if (!highlight) return;
        for (const auto& option : clockSourceOptions(engine)) {
            if (option.id != *highlight) continue;
            // An unavailable clock source cannot be chosen, and the popover stays open.
            if (option.id.starts_with("unavailable-clock-")) return;
            return selectClockSourceOption(option.inputID);
        }
    } else if (state.showPanicDestinationPopover) {
        const auto& highlight = state.highlightedPanicDestinationPopoverRowID;
        if (!highlight) return;
        auto all = fixedPanicDestinationOptions();
        for (auto& option : outputDestinationOptions(engine)) all.push_back(std::move(option));
        for (const auto& option : all) {
            if (option.id == *highlight) return selectPanicDestinationOption(option);
        }
    }
}

// Closes one selector per call, the first found open, without changing what is selected in the
// engine.
void SelectorActions::closeSelectorPopover() {
    auto& state = actions_.state();
    if (state.showInputSourcePopover) {
        state.showInputSourcePopover = false;
        state.highlightedMIDIInputPopoverRowID.reset();
    } else if (state.showClockSourcePopover) {
        state.showClockSourcePopover = false;
        state.highlightedClockSourcePopoverRowID.reset();
    } else if (state.showPanicDestinationPopover) {
        state.showPanicDestinationPopover = false;
        state.highlightedPanicDestinationPopoverRowID.reset();
    }
}

} // namespace torvane
