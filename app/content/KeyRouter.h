#pragma once

#include <optional>

namespace torvane {

// One key press as the router sees it: JUCE's key code, the character it types, the modifiers
// (Command is Ctrl here, Option is Alt) and whether the key was already down (an auto-repeat).
struct KeyPressRecord {
    int keyCode = 0;
    char32_t textCharacter = 0;
    bool shift = false;
    bool command = false;
    bool alt = false;
    bool capsLock = false;
    bool isRepeat = false;
};

// Where the key press lands and what is on screen.
struct KeyContext {
    enum class Focus { mainWindow, inputPopover, clockSourcePopover, panicDestinationPopover, settingsPopover, elsewhere };

    bool isTextInputActive = false;
    Focus focus = Focus::mainWindow;
    bool isApplicationActive = true;
    bool showsInputPopover = false;
    bool showsClockSourcePopover = false;
    bool showsPanicDestinationPopover = false;
    bool showsSettingsPopover = false;
    bool isFullScreen = false;
    bool isSingleChannelInspector = false;
    bool showsOneRowToolbar = true;

    bool showsSelectorPopover() const {
        return showsInputPopover || showsClockSourcePopover || showsPanicDestinationPopover;
    }
    bool showsBlockingPopover() const { return showsSelectorPopover() || showsSettingsPopover; }
};

// What a key does in the main window.
enum class KeyAction {
    togglePause,                     // Space
    clearAll,                        // Delete, Backspace
    panic,                           // Ctrl+.
    toggleInputPopover,              // I
    toggleClockSourcePopover,        // B
    togglePanicDestinationPopover,   // K
    moveSelectorHighlightUp,         // Up, in a selector popover
    moveSelectorHighlightDown,       // Down, in a selector popover
    commitSelectorHighlight,         // Return, keypad Enter
    closeSelectorPopover,            // Escape
    fitWindow,                       // F
    toggleGlobalLog,                 // G
    toggleSingleChannelInspection,   // V
    toggleChannelSelector,           // C
    togglePinWindow,                 // P
    toggleSettings,                  // Ctrl+,
    loadUserSetup,                   // Ctrl+1 ... Ctrl+9
    showChannelStack,                // Up, hidden shortcut of the one-row toolbar
    showTwoByEightGrid,              // Down, likewise
    orderChannelsDescending,         // Alt+,
    orderChannelsAscending,          // Alt+.
};

struct KeyDecision {
    KeyAction action;
    int setupNumber = 0;  // loadUserSetup: 1...9
    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// The one table of the main window's keys: the action of a key press in its context, or none (the
// key then goes on to whatever has the focus). No key acts while text is being edited, except the
// Ctrl+, that opens and closes the settings from the main window or the settings popover.
std::optional<KeyDecision> decideKey(const KeyPressRecord& key, const KeyContext& context);

} // namespace torvane
