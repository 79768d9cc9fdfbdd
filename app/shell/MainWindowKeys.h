#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>

#include "app/content/KeyRouter.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// The main window's keys as JUCE delivers them: every key that no focused control used comes here
// (the listener sits on the window, where keys end up), is decided by the one table, and when it
// is a shortcut it is swallowed and its action runs on the next turn of the main thread. A popover
// that takes the keys while it is open carries the same listener with its own focus.
class MainWindowKeys final : public juce::KeyListener {
public:
    using ContextProvider = std::function<KeyContext()>;
    using Perform = std::function<void(const KeyDecision&)>;

    MainWindowKeys(Scheduler& scheduler, ContextProvider context, Perform perform);
    ~MainWindowKeys() override;

    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* origin) override;

    // Whether a text field is being edited: the focused component is an editable text editor or
    // lies inside one.
    static bool isTextInputActive();
    // The key press as the table reads it. JUCE has no Caps Lock modifier: a letter typed in upper
    // case without Shift means Caps Lock is on.
    static KeyPressRecord record(const juce::KeyPress& key, bool isRepeat);

private:
    Scheduler& scheduler_;
    ContextProvider context_;
    Perform perform_;
    // Keys pressed and not yet seen released: a second press of one is an auto-repeat (X11 drops
    // the releases of repeats).
    std::set<int> down_;
    std::shared_ptr<MainWindowKeys*> alive_ = std::make_shared<MainWindowKeys*>(this);
};

} // namespace torvane
