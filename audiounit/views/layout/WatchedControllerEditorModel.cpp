/*
 * Turns the editor's events into new state values, and derives slots and picker rows from the
 * controller numbers and that state. State comes in by value and goes back as the result, so an
 * event has no effect on the view until the caller stores what is returned. Events that change the
 * controller list call the bindings first, and adding and removing then read the list again to see
 * what happened. The search filter feeds the picker rows and needs no state beyond its text.
 */
#include "audiounit/views/layout/WatchedControllerEditorModel.h"

#include <algorithm>

#include "platform/text/UnicodeText.h"

namespace torvane::watched_controllers {
namespace {

// Shared by the slots and the picker rows, so a controller reads the same in both, for example
// "CC07 Volume".
std::string codeLine(const MIDIControllerDefinition& definition) {
    return MIDIControllerDefinition::code(definition.number) + " " + definition.displayName;
}

} // namespace

EditorState tappedSlot(EditorState state, std::int64_t slot) {
    // An empty optional equals no slot, so with nothing open a tap always opens. With slot 2 open,
    // tapping 2 closes it and tapping 4 moves the picker there with a fresh search.
    if (state.editingSlot == slot) {
        state.editingSlot.reset();  // the search text stays
    } else {
        state.editingSlot = slot;
        state.searchText.clear();
    }
    return state;
}

EditorState pickedController(const Bindings& bindings, EditorState state, std::int64_t controller) {
    // Without an open slot nothing is written, but the state is still cleared.
    if (state.editingSlot) bindings.setWatchedController(controller, *state.editingSlot);
    return {};
}

EditorState typedSearch(EditorState state, std::string text) {
    state.searchText = std::move(text);
    return state;
}

EditorState added(const Bindings& bindings, EditorState state) {
    const auto before = bindings.numbers().size();
    bindings.addSlot();
    // Growth of the list is the only sign that a slot was added. Going from 8 to 9 slots, the old
    // size 8 is the index of the new last slot, which opens with an empty search; without growth
    // the state stays as it was.
    if (bindings.numbers().size() > before) return {static_cast<std::int64_t>(before), {}};
    return state;
}

EditorState removed(const Bindings& bindings, EditorState state) {
    bindings.removeLastSlot();
    const auto count = static_cast<std::int64_t>(bindings.numbers().size());
    // The open slot may be the one just removed: going from 9 to 8 slots closes slot 8, while an
    // open slot 3 keeps its picker and search text.
    if (state.editingSlot && (*state.editingSlot < 0 || *state.editingSlot >= count)) return {};
    return state;
}

// The old state has no say in the result, since the picker closes whichever slot was open.
EditorState reset(const Bindings& bindings, EditorState) {
    bindings.resetToDefaults();
    return {};
}

std::vector<Slot> slots(const std::vector<std::int64_t>& numbers, MonitorWatchedCCLabelStyle style, const EditorState& state) {
    std::vector<Slot> result;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto definition = MIDIControllerDefinition::forNumber(numbers[i]);
        const auto index = static_cast<std::int64_t>(i);
        // The index counts from 0, as editingSlot does, while the spoken slot number counts from
        // 1.
        result.push_back({index, definition, shortControllerLabel(definition.number, style), codeLine(definition),
                          "Watched CC slot " + std::to_string(index + 1) + ", CC " + std::to_string(definition.number) + ", " +
                              definition.displayName,
                          state.editingSlot == index});
    }
    return result;
}

std::vector<PickerRow> pickerRows(const std::vector<std::int64_t>& numbers, const EditorState& state) {
    std::vector<PickerRow> rows;
    // The state and the numbers arrive separately, so a slot index that no longer fits the list
    // gives no rows instead of a wrong holder.
    if (!state.editingSlot || *state.editingSlot < 0 || *state.editingSlot >= static_cast<std::int64_t>(numbers.size())) return rows;
    const auto slot = *state.editingSlot;
    for (const auto& controller : filteredControllers(state.searchText)) {
        PickerRow row{controller, codeLine(controller), false, std::nullopt};
        // With numbers 74, 7 and slot 0 open, the row for 74 is the current one and the row for 7
        // says it is assigned to slot 2. A controller in no slot gets no note.
        const auto found = std::find(numbers.begin(), numbers.end(), controller.number);
        if (found != numbers.end()) {
            const auto holder = found - numbers.begin();
            row.current = holder == slot;
            row.note = row.current ? std::string("Current slot")
                                   : "Assigned to slot " + std::to_string(holder + 1) + " \u2014 will swap";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first query must be the lowercased form of the second. The code keeps its leading zero and
// the plain number does not, so "07" finds controller 7 only through "cc07", while "7" is found in
// both.
bool controllerMatchesSearch(const MIDIControllerDefinition& controller, std::string_view loweredQuery, std::string_view query) {
    if (lowercased(MIDIControllerDefinition::code(controller.number)).find(loweredQuery) != std::string::npos) return true;
    if (lowercased(controller.displayName).find(loweredQuery) != std::string::npos) return true;
    return std::to_string(controller.number).find(query) != std::string::npos;
}

std::vector<MIDIControllerDefinition> filteredControllers(std::string_view searchText) {
    const auto query = trimmingWhitespaceAndNewlines(searchText);
    const auto& all = MIDIControllerDefinition::allControllers();
    // The query is trimmed by now, so a search of nothing but spaces also lists everything.
    if (query.empty()) return all;
    const auto lowered = lowercased(query);
    std::vector<MIDIControllerDefinition> result;
    for (const auto& controller : all) {
        if (controllerMatchesSearch(controller, lowered, query)) result.push_back(controller);
    }
    return result;
}

const std::vector<LabelStyleOption>& labelStyleOptions() {
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<LabelStyleOption> options = [] {
        std::vector<LabelStyleOption> list = {{MonitorWatchedCCLabelStyle::name, "Name", {}},
                                              {MonitorWatchedCCLabelStyle::ccNumber, "CC #", {}},
                                              {MonitorWatchedCCLabelStyle::nameAndCCNumber, "Name + CC #", {}}};
        for (auto& option : list) option.accessibilityLabel = "Label Style, " + option.title;
        return list;
    }();
    return options;
}

} // namespace torvane::watched_controllers
