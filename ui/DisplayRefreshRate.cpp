#include "ui/DisplayRefreshRate.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

void assumeCommonRefreshRateWhereUnreported() {
#if JUCE_LINUX
    constexpr double commonRate = 60.0;
    // JUCE offers the displays only as const; the object itself is not (the desktop makes it with
    // new), so it may be changed, on the message thread that owns it.
    auto& displays = const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    for (auto& display : displays.displays) {
        if (juce::roundToInt(display.verticalFrequencyHz.value_or(0.0)) == 0) display.verticalFrequencyHz = commonRate;
    }
#endif
}

} // namespace torvane
