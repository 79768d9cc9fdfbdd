/*
 * Checks what decideKey makes of a key press in a given window state. press builds the key record,
 * act reduces the decision to its action or nothing, and the tests change one or a few fields of a
 * KeyContext to see which keys still act. The context each test starts from is the default one,
 * with the main window focused and nothing open, so any key that acts there and not after a change
 * was stopped by that change.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/content/KeyRouter.h"

namespace torvane {
namespace {

using Action = KeyAction;
using Focus = KeyContext::Focus;

// At most one modifier is held in a press, because the enum has no value for two together.
enum class Mods { none, shift, command, alt, capsLock };
// The binding test loops over this list, so a new enumerator has to be added here as well or its
// presses are not tried.
constexpr Mods allMods[] = {Mods::none, Mods::shift, Mods::command, Mods::alt, Mods::capsLock};

// Each flag is a comparison with the one modifier, so Mods::none leaves all four false. Repeat is
// off unless a test asks for a held key.
KeyPressRecord press(int code, Mods mods = Mods::none, bool repeat = false) {
    KeyPressRecord key;
    key.keyCode = code;
    key.shift = mods == Mods::shift;
    key.command = mods == Mods::command;
    key.alt = mods == Mods::alt;
    key.capsLock = mods == Mods::capsLock;
    key.isRepeat = repeat;
    return key;
}

// Keeps only the action, with nullopt meaning that the router leaves the key alone. The setup
// number is lost here, so a test of that number has to call decideKey itself.
std::optional<Action> act(const KeyPressRecord& key, const KeyContext& context = {}) {
    const auto decision = decideKey(key, context);
    return decision ? std::optional<Action>(decision->action) : std::nullopt;
}

// Used only in the trace text of a failing check; the command modifier prints as "ctrl".
const char* name(Mods mods) {
    switch (mods) {
    case Mods::none: return "none";
    case Mods::shift: return "shift";
    case Mods::command: return "ctrl";
    case Mods::alt: return "alt";
    case Mods::capsLock: return "caps lock";
    }
    return "?";
}

// Every binding of the main window, with the modifiers it takes; every other modifier leaves the
// key alone. Context: the main window has the focus, nothing is open.
TEST(KeyRouter, EveryBindingWithItsModifiersOnly) {
    // A key code may have more than one row: ',' and '.' each appear once with command and once
    // with alt. A row is therefore identified by its code and modifier together.
    const struct {
        int code;
        Mods mods;
        Action action;
        bool capsLockToo;  // the toolbar's own shortcuts ignore Caps Lock
    } bindings[] = {
        {juce::KeyPress::spaceKey, Mods::none, Action::togglePause, true},
        {juce::KeyPress::deleteKey, Mods::none, Action::clearAll, true},
        {juce::KeyPress::backspaceKey, Mods::none, Action::clearAll, true},
        {'.', Mods::command, Action::panic, false},
        {'I', Mods::none, Action::toggleInputPopover, false},
        {'B', Mods::none, Action::toggleClockSourcePopover, false},
        {'K', Mods::none, Action::togglePanicDestinationPopover, false},
        {'F', Mods::none, Action::fitWindow, false},
        {'G', Mods::none, Action::toggleGlobalLog, true},
        {'V', Mods::none, Action::toggleSingleChannelInspection, true},
        {'C', Mods::none, Action::toggleChannelSelector, true},
        {'P', Mods::none, Action::togglePinWindow, true},
        {',', Mods::command, Action::toggleSettings, false},
        {'3', Mods::command, Action::loadUserSetup, false},
        {juce::KeyPress::upKey, Mods::none, Action::showChannelStack, false},
        {juce::KeyPress::downKey, Mods::none, Action::showTwoByEightGrid, false},
        {',', Mods::alt, Action::orderChannelsDescending, false},
        {'.', Mods::alt, Action::orderChannelsAscending, false},
    };
    // The action a key with these modifiers has in the table, if any.
    const auto expected = [&](int code, Mods mods) -> std::optional<Action> {
        // A row with the right code but another modifier does not end the search, since a later
        // row may match. Alt with ',' passes the toggleSettings row and finds
        // orderChannelsDescending.
        for (const auto& binding : bindings) {
            if (binding.code != code) continue;
            // Caps Lock counts as no modifier, but only for rows that say so: 'G' with Caps Lock
            // gives toggleGlobalLog, while 'I' with Caps Lock gives nothing.
            if (mods == binding.mods || (mods == Mods::capsLock && binding.capsLockToo && binding.mods == Mods::none)) {
                return binding.action;
            }
        }
        return std::nullopt;
    };
    // Tries the 18 rows with all five modifiers, 90 presses in total, so the combinations that
    // must do nothing are checked as well as the bindings.
    for (const auto& binding : bindings) {
        for (const Mods mods : allMods) {
            SCOPED_TRACE(::testing::Message() << "key " << binding.code << " with " << name(mods));
            EXPECT_EQ(act(press(binding.code, mods)), expected(binding.code, mods));
            // Nothing acts while text is being edited, but Ctrl+, which types nothing.
            KeyContext editing;
            editing.isTextInputActive = true;
            const auto whileEditing = act(press(binding.code, mods), editing);
            EXPECT_TRUE(!whileEditing || *whileEditing == Action::toggleSettings);
        }
    }
    // The digit itself becomes the setup number, so '7' loads setup 7, and '0' names no setup.
    EXPECT_EQ(decideKey(press('7', Mods::command), {})->setupNumber, 7);
    EXPECT_EQ(act(press('0', Mods::command)), std::nullopt);
    EXPECT_EQ(act(press('k')), Action::togglePanicDestinationPopover);  // key codes of either case
}

TEST(KeyRouter, SelectorPopoverKeys) {
    KeyContext open;
    open.showsInputPopover = true;
    open.focus = Focus::inputPopover;
    EXPECT_EQ(act(press(juce::KeyPress::upKey), open), Action::moveSelectorHighlightUp);
    // This press is a repeat: a held arrow key keeps moving the highlight, unlike a held 'F',
    // which does not fit again.
    EXPECT_EQ(act(press(juce::KeyPress::downKey, Mods::none, true), open), Action::moveSelectorHighlightDown);
    EXPECT_EQ(act(press(juce::KeyPress::returnKey), open), Action::commitSelectorHighlight);
    EXPECT_EQ(act(press(juce::KeyPress::escapeKey), open), Action::closeSelectorPopover);
    // Caps Lock does not disturb the arrows in a popover, although in the main window it stops Up
    // from choosing the layout. Shift stops them in both.
    EXPECT_EQ(act(press(juce::KeyPress::upKey, Mods::capsLock), open), Action::moveSelectorHighlightUp);
    EXPECT_EQ(act(press(juce::KeyPress::upKey, Mods::shift), open), std::nullopt);
    // Up in a popover moves the highlight, not the layout, also with the main window focused.
    open.focus = Focus::mainWindow;
    EXPECT_EQ(act(press(juce::KeyPress::upKey), open), Action::moveSelectorHighlightUp);
    // The focus is still the main window from the step above and the popover is still open, so
    // only the inactive application can be what stops the key.
    open.isApplicationActive = false;
    EXPECT_EQ(act(press(juce::KeyPress::upKey), open), std::nullopt);
    // Without a selector popover Escape and Return pass through.
    EXPECT_EQ(act(press(juce::KeyPress::escapeKey)), std::nullopt);
    EXPECT_EQ(act(press(juce::KeyPress::returnKey)), std::nullopt);
    // The settings popover is not a selector popover, so Escape is not taken for it even while it
    // is open.
    KeyContext settings;
    settings.showsSettingsPopover = true;
    EXPECT_EQ(act(press(juce::KeyPress::escapeKey), settings), std::nullopt);
    settings.focus = Focus::settingsPopover;  // the presets load from inside the settings too
    EXPECT_EQ(act(press('3', Mods::command), settings), Action::loadUserSetup);
    // Text input stops the presets even where the settings have the focus.
    settings.isTextInputActive = true;
    EXPECT_EQ(act(press('3', Mods::command), settings), std::nullopt);
}

// With the focus in the input popover, its own letter still toggles it, while the letters of the
// other popovers, the window keys, panic and the presets do nothing.
TEST(KeyRouter, PopoverLettersFromInsideTheirPopover) {
    KeyContext input;
    input.showsInputPopover = true;
    input.focus = Focus::inputPopover;
    EXPECT_EQ(act(press('I'), input), Action::toggleInputPopover);
    EXPECT_EQ(act(press('B'), input), std::nullopt);
    EXPECT_EQ(act(press('K'), input), std::nullopt);
    EXPECT_EQ(act(press('F'), input), std::nullopt);
    EXPECT_EQ(act(press('G'), input), std::nullopt);
    EXPECT_EQ(act(press('.', Mods::command), input), std::nullopt);  // panic only from the main window
    EXPECT_EQ(act(press('3', Mods::command), input), std::nullopt);
    KeyContext inactive;
    inactive.isApplicationActive = false;
    EXPECT_EQ(act(press('I'), inactive), std::nullopt);
    EXPECT_EQ(act(press('.', Mods::command), inactive), Action::panic);  // activity is not asked
}

TEST(KeyRouter, FitOnlyWhereItCanFit) {
    EXPECT_EQ(act(press('F', Mods::none, true)), std::nullopt);  // held: fits once
    // Every case gets a fresh context with one change, so a missing action can be blamed on that
    // change alone. The last case changes nothing and proves that 'F' does act in the starting
    // context.
    const auto with = [](auto change) {
        KeyContext context;
        change(context);
        return act(press('F'), context);
    };
    EXPECT_EQ(with([](KeyContext& c) { c.isFullScreen = true; }), std::nullopt);
    EXPECT_EQ(with([](KeyContext& c) { c.isSingleChannelInspector = true; }), std::nullopt);
    EXPECT_EQ(with([](KeyContext& c) { c.showsSettingsPopover = true; }), std::nullopt);
    EXPECT_EQ(with([](KeyContext& c) { c.showsClockSourcePopover = true; }), std::nullopt);
    EXPECT_EQ(with([](KeyContext& c) { c.focus = Focus::elsewhere; }), std::nullopt);
    EXPECT_EQ(with([](KeyContext&) {}), Action::fitWindow);
}

TEST(KeyRouter, HiddenToolbarKeysOnlyWithTheOneRowToolbar) {
    // Up and Alt with ',' act in the default context, so their silence here comes from the two
    // fields set below. 'V' and 'G' must keep working, or the inspector could not be left with the
    // key that opened it.
    KeyContext inspector;
    inspector.showsOneRowToolbar = false;
    inspector.isSingleChannelInspector = true;
    EXPECT_EQ(act(press(juce::KeyPress::upKey), inspector), std::nullopt);
    EXPECT_EQ(act(press(',', Mods::alt), inspector), std::nullopt);
    EXPECT_EQ(act(press('V'), inspector), Action::toggleSingleChannelInspection);
    EXPECT_EQ(act(press('G'), inspector), Action::toggleGlobalLog);
    // From inside the settings, the shortcut that toggles them still works, but a plain toolbar
    // letter such as 'P' does not.
    KeyContext settingsFocused;
    settingsFocused.focus = Focus::settingsPopover;
    settingsFocused.showsSettingsPopover = true;
    EXPECT_EQ(act(press(',', Mods::command), settingsFocused), Action::toggleSettings);
    EXPECT_EQ(act(press('P'), settingsFocused), std::nullopt);
}

} // namespace
} // namespace torvane
