/*
 * Maps one key press and a snapshot of focus and visible popovers to at most one action; it
 * performs nothing and keeps no state. decideKey asks in a fixed order: the navigation keys of an
 * open selector popover, the popover letters, the two shortcuts shared with the settings, then the
 * main window's own keys. The first answer wins, so Up moves a popover's highlight before it can
 * reach the toolbar. An empty result from a helper passes the key on to the next one.
 */
#include "app/content/KeyRouter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {
namespace {

using Focus = KeyContext::Focus;

bool noModifiers(const KeyPressRecord& key) { return !key.shift && !key.command && !key.alt && !key.capsLock; }
// The toolbar's own shortcuts ignore Caps Lock; the key monitors count it as a modifier.
bool plain(const KeyPressRecord& key) { return !key.shift && !key.command && !key.alt; }

// The key code is compared in both cases. `letter` has to be a lower-case a to z for the
// arithmetic to hold: 'i' gives 105 - 97 + 65 = 73, which is 'I'.
bool isLetter(const KeyPressRecord& key, char letter) {
    const int upper = letter - 'a' + 'A';
    return key.keyCode == letter || key.keyCode == upper;
}

std::optional<KeyDecision> selectorPopoverKey(const KeyPressRecord& key, const KeyContext& context) {
    if (!context.isApplicationActive || !context.showsSelectorPopover()) return std::nullopt;
    // Caps Lock is left out on purpose of this test's terms: the arrows, Return and Escape work
    // with it on, while I, B and K need it off.
    if (key.shift || key.command || key.alt || context.isTextInputActive) return std::nullopt;
    if (key.keyCode == juce::KeyPress::upKey) return KeyDecision{KeyAction::moveSelectorHighlightUp};
    if (key.keyCode == juce::KeyPress::downKey) return KeyDecision{KeyAction::moveSelectorHighlightDown};
    if (key.keyCode == juce::KeyPress::returnKey) return KeyDecision{KeyAction::commitSelectorHighlight};
    if (key.keyCode == juce::KeyPress::escapeKey) return KeyDecision{KeyAction::closeSelectorPopover};
    return std::nullopt;
}

// I, B and K: from the main window, or while their own popover is shown (so the letter that
// opened a popover closes it again from inside).
std::optional<KeyDecision> popoverLetter(const KeyPressRecord& key, const KeyContext& context) {
    if (!context.isApplicationActive || !noModifiers(key) || context.isTextInputActive) return std::nullopt;
    const bool fromMain = context.focus == Focus::mainWindow;
    if (isLetter(key, 'i') && (fromMain || context.showsInputPopover)) return KeyDecision{KeyAction::toggleInputPopover};
    if (isLetter(key, 'b') && (fromMain || context.showsClockSourcePopover)) {
        return KeyDecision{KeyAction::toggleClockSourcePopover};
    }
    if (isLetter(key, 'k') && (fromMain || context.showsPanicDestinationPopover)) {
        return KeyDecision{KeyAction::togglePanicDestinationPopover};
    }
    return std::nullopt;
}

// The keys of the main window's own controls, acting only while it has the focus.
std::optional<KeyDecision> mainWindowKey(const KeyPressRecord& key, const KeyContext& context) {
    if (context.focus != Focus::mainWindow || context.isTextInputActive) return std::nullopt;
    // This and the Alt pair stand before the application-active test, so they depend on the focus
    // alone; moving them below it would change when they act.
    if (key.command && !key.shift && !key.alt && key.keyCode == '.') return KeyDecision{KeyAction::panic};
    if (key.alt && !key.shift && !key.command && context.showsOneRowToolbar) {
        if (key.keyCode == ',') return KeyDecision{KeyAction::orderChannelsDescending};
        if (key.keyCode == '.') return KeyDecision{KeyAction::orderChannelsAscending};
    }
    if (!context.isApplicationActive) return std::nullopt;
    // F refuses auto-repeat, so holding it fits the window once. When a condition fails, no later
    // test matches F and the result is empty.
    if (noModifiers(key) && isLetter(key, 'f') && !key.isRepeat && !context.isFullScreen &&
        !context.isSingleChannelInspector && !context.showsBlockingPopover()) {
        return KeyDecision{KeyAction::fitWindow};
    }
    if (!plain(key)) return std::nullopt;
    if (key.keyCode == juce::KeyPress::spaceKey) return KeyDecision{KeyAction::togglePause};
    if (key.keyCode == juce::KeyPress::deleteKey || key.keyCode == juce::KeyPress::backspaceKey) {
        return KeyDecision{KeyAction::clearAll};
    }
    if (isLetter(key, 'g')) return KeyDecision{KeyAction::toggleGlobalLog};
    if (isLetter(key, 'v')) return KeyDecision{KeyAction::toggleSingleChannelInspection};
    if (isLetter(key, 'c')) return KeyDecision{KeyAction::toggleChannelSelector};
    if (isLetter(key, 'p')) return KeyDecision{KeyAction::togglePinWindow};
    // plain() lets Caps Lock through, so it is ruled out here separately.
    if (context.showsOneRowToolbar && !key.capsLock) {
        if (key.keyCode == juce::KeyPress::upKey) return KeyDecision{KeyAction::showChannelStack};
        if (key.keyCode == juce::KeyPress::downKey) return KeyDecision{KeyAction::showTwoByEightGrid};
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyDecision> decideKey(const KeyPressRecord& key, const KeyContext& context) {
    if (auto decision = selectorPopoverKey(key, context)) return decision;
    if (auto decision = popoverLetter(key, context)) return decision;
    // Neither this shortcut nor the presets below ask whether the application is active.
    if (key.command && !key.shift && !key.alt && key.keyCode == ',' &&
        (context.focus == Focus::mainWindow || context.focus == Focus::settingsPopover)) {
        return KeyDecision{KeyAction::toggleSettings};
    }
    // The presets load from the window and from the settings, whose card lists them with their keys.
    if (key.command && !key.shift && !key.alt && key.keyCode >= '1' && key.keyCode <= '9' && !context.isTextInputActive &&
        (context.focus == Focus::mainWindow || context.focus == Focus::settingsPopover)) {
        // The range test above keeps this within 1...9: '7' - '0' is 7.
        return KeyDecision{KeyAction::loadUserSetup, key.keyCode - '0'};
    }
    return mainWindowKey(key, context);
}

} // namespace torvane
