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

// Hands the X keyboard focus from the window back to the program it is embedded in: to the window
// that had it before the window took it, where that is still a window of the host's that is shown
// (not the host's window around the editor, which a window manager gives it for the click itself),
// else to the host's top-level window, whose program is asked to put it where it keeps it. False
// (nothing done) where the window is a top-level window itself or not on an X display.
bool handKeyboardToEmbeddingWindow(const juce::ComponentPeer& peer);

} // namespace torvane
