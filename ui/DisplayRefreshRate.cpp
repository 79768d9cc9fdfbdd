#include "ui/DisplayRefreshRate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

#include "ui/FrameClock.h"

namespace torvane {
namespace {

constexpr int commonRate = 60;
// A display rate that stops a window's own frame timer (JUCE starts it at this rate in hertz, and
// a timer at a rate of zero or below stops).
constexpr double switchedOff = -1.0;
// The highest rate the displays reported when last looked at (0: none did).
int reportedRate = 0;
bool framesFromHost = false;

} // namespace

void assumeCommonRefreshRateWhereUnreported() {
#if JUCE_LINUX
    // JUCE offers the displays only as const; the object itself is not (the desktop makes it with
    // new), so it may be changed, on the message thread that owns it.
    auto& displays = const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays());
    int highest = 0;
    bool fresh = false;
    for (const auto& display : displays.displays) {
        const double rate = display.verticalFrequencyHz.value_or(0.0);
        if (rate == switchedOff) continue;
        fresh = true;
        highest = std::max(highest, juce::roundToInt(rate));
    }
    // Displays all switched off by an earlier call keep the rate they reported then.
    if (fresh) reportedRate = highest;
    const bool framesElsewhere = FrameClock::running() != nullptr || framesFromHost;
    for (auto& display : displays.displays) {
        const double rate = display.verticalFrequencyHz.value_or(0.0);
        if (framesElsewhere) {
            display.verticalFrequencyHz = switchedOff;
        } else if (rate == switchedOff) {
            display.verticalFrequencyHz = static_cast<double>(reportedRate > 0 ? reportedRate : commonRate);
        } else if (juce::roundToInt(rate) == 0) {
            display.verticalFrequencyHz = static_cast<double>(commonRate);
        }
    }
#endif
}

void takeWindowFramesFromTheHost(bool fromHost) {
    framesFromHost = fromHost;
    assumeCommonRefreshRateWhereUnreported();
}

int displayFrameRate() {
#if JUCE_LINUX
    assumeCommonRefreshRateWhereUnreported();
#endif
    return reportedRate > 0 ? reportedRate : commonRate;
}

} // namespace torvane
