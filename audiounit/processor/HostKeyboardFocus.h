#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// The keyboard of an editor that lives in a window inside its host's window. The editor's window
// takes the X keyboard focus only for a text field the user clicks (its other clicks leave it with
// the host: cmake/TorvaneWindowPeer.cmake); once no text field of the editor has the keyboard any
// more (the field gave it away, a click went elsewhere, the page went), the focus goes back to the
// host's window, so that the host's shortcuts work again. An editor in a window of its own is left
// alone.
class HostKeyboardFocus final : private juce::FocusChangeListener {
public:
    explicit HostKeyboardFocus(juce::Component& editor);
    ~HostKeyboardFocus() override;

    HostKeyboardFocus(const HostKeyboardFocus&) = delete;
    HostKeyboardFocus& operator=(const HostKeyboardFocus&) = delete;

    // Whether the component takes typed text: the only kind that keeps the keyboard from the host.
    static bool takesTypedText(const juce::Component* component);

private:
    void globalFocusChanged(juce::Component* focused) override;

    juce::Component& editor_;
};

// Hands the X keyboard focus from the window to the top-level window of the program it is embedded
// in; false (nothing done) where the window is a top-level window itself or not on an X display.
bool handKeyboardToEmbeddingWindow(const juce::ComponentPeer& peer);

} // namespace torvane
