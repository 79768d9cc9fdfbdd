/*
 * Turns a JUCE key press into a plain record, has decideKey judge it in the current context and
 * posts any resulting action to the scheduler. The two listener callbacks share down_: keyPressed
 * adds key codes and keyStateChanged drops released ones, which tells a repeat from a new press.
 */
#include "app/shell/MainWindowKeys.h"

namespace torvane {

MainWindowKeys::MainWindowKeys(Scheduler& scheduler, ContextProvider context, Perform perform)
    : scheduler_(scheduler), context_(std::move(context)), perform_(std::move(perform)) {}

MainWindowKeys::~MainWindowKeys() = default;

bool MainWindowKeys::isTextInputActive() {
    // Focus may sit on a child of the editor, so this climbs the parents; the nearest editor
    // decides.
    for (auto* component = juce::Component::getCurrentlyFocusedComponent(); component != nullptr;
         component = component->getParentComponent()) {
        if (auto* editor = dynamic_cast<juce::TextEditor*>(component)) return !editor->isReadOnly();
    }
    return false;
}

KeyPressRecord MainWindowKeys::record(const juce::KeyPress& key, bool isRepeat) {
    const auto modifiers = key.getModifiers();
    KeyPressRecord made;
    made.keyCode = key.getKeyCode();
    made.textCharacter = static_cast<char32_t>(key.getTextCharacter());
    made.shift = modifiers.isShiftDown();
    made.command = modifiers.isCommandDown();
    made.alt = modifiers.isAltDown();
    made.capsLock = !made.shift && juce::CharacterFunctions::isUpperCase(key.getTextCharacter()) &&
                    juce::CharacterFunctions::isLetter(key.getTextCharacter());
    made.isRepeat = isRepeat;
    return made;
}

bool MainWindowKeys::keyPressed(const juce::KeyPress& key, juce::Component*) {
    // The second member is false when the code was already in the set, so a held key's next press
    // counts as a repeat.
    const bool repeat = !down_.insert(key.getKeyCode()).second;
    auto context = context_();
    context.isTextInputActive = context.isTextInputActive || isTextInputActive();
    const auto decision = decideKey(record(key, repeat), context);
    if (!decision) return false;
    // The action runs after this key has been handled, never inside the handler.
    scheduler_.post([alive = std::weak_ptr<MainWindowKeys*>(alive_), decision = *decision] {
        // Once this object is gone the lock fails and a still queued action is dropped.
        if (auto keys = alive.lock()) (*keys)->perform_(decision);
    });
    return true;
}

bool MainWindowKeys::keyStateChanged(bool, juce::Component*) {
    // The callback does not name the key that changed, so each held code is checked.
    std::erase_if(down_, [](int code) { return !juce::KeyPress::isKeyCurrentlyDown(code); });
    return false;
}

} // namespace torvane
