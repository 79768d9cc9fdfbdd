#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// A scrolling view that leaves every key to the views around it; the mouse wheel, its scroll bars
// and the code scroll it. JUCE's viewport scrolls on the arrow and paging keys once a click has put
// the keyboard in it, and so took Up and Down from the window, where they switch the layout, and
// from a selector popover, where they move the highlight.
class KeylessViewport final : public juce::Viewport {
public:
    bool keyPressed(const juce::KeyPress&) override { return false; }
};

} // namespace torvane
