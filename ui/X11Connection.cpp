#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/X11Connection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

_XDisplay* x11Connection() {
#if defined(__linux__)
    // Through JUCE's own loading of the X library, which the plugins share without linking it.
    static ::Display* const connection = juce::X11Symbols::getInstance()->xOpenDisplay(nullptr);
    return connection;
#else
    return nullptr;
#endif
}

} // namespace torvane
