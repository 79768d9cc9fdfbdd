#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audiounit/engine/MonitorSelectionRules.h"
#include "model/MIDIControllerDefinition.h"

// The watched-controller editor of the settings sheet: its two pieces of view state and how each
// event changes them, the slots and picker rows it shows, and the picker's search.
namespace torvane::watched_controllers {

// What the editor reads and calls; each action updates the list before it returns.
struct Bindings {
    std::function<std::vector<std::int64_t>()> numbers;
    std::function<MonitorWatchedCCLabelStyle()> labelStyle;
    std::function<void(MonitorWatchedCCLabelStyle)> setLabelStyle;
    std::function<void(std::int64_t controller, std::int64_t slot)> setWatchedController;
    std::function<void()> addSlot;
    std::function<void()> removeLastSlot;
    std::function<void()> resetToDefaults;
};

struct EditorState {
    std::optional<std::int64_t> editingSlot;
    std::string searchText;

    friend bool operator==(const EditorState&, const EditorState&) = default;
};

// The events of the editor, each changing the state exactly as the editor's table says.
EditorState tappedSlot(EditorState state, std::int64_t slot);
EditorState pickedController(const Bindings& bindings, EditorState state, std::int64_t controller);
EditorState typedSearch(EditorState state, std::string text);
EditorState added(const Bindings& bindings, EditorState state);
EditorState removed(const Bindings& bindings, EditorState state);
EditorState reset(const Bindings& bindings, EditorState state);

struct Slot {
    std::int64_t index = 0;
    MIDIControllerDefinition definition;
    std::string label;      // "Bright CC74" by the label style
    std::string codeLine;   // "CC74 Brightness"
    std::string accessibilityLabel;
    bool pickerOpen = false;

    friend bool operator==(const Slot&, const Slot&) = default;
};

struct PickerRow {
    MIDIControllerDefinition definition;
    std::string title;  // "CC07 Volume"
    bool current = false;
    std::optional<std::string> note;  // "Current slot", "Assigned to slot 3 — will swap"

    friend bool operator==(const PickerRow&, const PickerRow&) = default;
};

std::vector<Slot> slots(const std::vector<std::int64_t>& numbers, MonitorWatchedCCLabelStyle style, const EditorState& state);
// The open slot's picker rows for the search; none while no slot's picker is open.
std::vector<PickerRow> pickerRows(const std::vector<std::int64_t>& numbers, const EditorState& state);

// The controllers matching the query (trimmed): by "CCnn" or name without regard to case, or by the
// number's digits; all 128 for an empty query.
std::vector<MIDIControllerDefinition> filteredControllers(std::string_view searchText);
bool controllerMatchesSearch(const MIDIControllerDefinition& controller, std::string_view trimmedLowercasedQuery, std::string_view query);

// "Label Style" options in their order, with their titles and what they read as ("Label Style, Name").
struct LabelStyleOption {
    MonitorWatchedCCLabelStyle style;
    std::string title;
    std::string accessibilityLabel;
};
const std::vector<LabelStyleOption>& labelStyleOptions();

// The add, remove and reset buttons: their titles, which are also what they read as.
inline constexpr std::string_view addTitle = "Add Watched CC";
inline constexpr std::string_view removeAccessibilityLabel = "Remove last watched CC";
inline constexpr std::string_view resetTitle = "Reset Watched CCs to Defaults";

// The add and remove buttons are usable below ten and from nine slots.
inline bool canAdd(std::size_t slotCount) { return slotCount < 10; }
inline bool canRemove(std::size_t slotCount) { return slotCount >= 9; }

} // namespace torvane::watched_controllers
