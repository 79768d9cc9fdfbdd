#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/XEventsReadMeanwhile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if defined(__linux__)
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace torvane {

void handleXEventsReadMeanwhile() {
#if defined(__linux__)
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr || system->getDisplay() == nullptr) return;
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
        juce::X11Symbols::getInstance()->xConnectionNumber(system->getDisplay()));
#endif
}

void handleXEventsLeftInQueue() {
#if defined(__linux__)
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (system == nullptr || system->getDisplay() == nullptr) return;
    if (juce::X11Symbols::getInstance()->xEventsQueued(system->getDisplay(), QueuedAlready) == 0) return;
    handleXEventsReadMeanwhile();
#endif
}

} // namespace torvane
