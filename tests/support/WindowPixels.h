#pragma once

// Needs JUCE's X headers: JUCE_GUI_BASICS_INCLUDE_XHEADERS defined before JUCE is first included.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

#include "tests/support/PictureDifference.h"
#include "tests/support/XImagePicture.h"

namespace torvane::testing {

// The pixels of an area of a window (in the window's pixels), as the X server holds them now:
// asked over JUCE's own connection, so after everything sent on it. Message thread.
inline juce::Image windowPixels(juce::Component& window, juce::Rectangle<int> area) {
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto handle = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(window.getPeer()->getNativeHandle()));
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XImage* shot = juce::X11Symbols::getInstance()->xGetImage(display, handle, area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                                                              static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image = pictureOf(*shot, area.getWidth(), area.getHeight());
    XDestroyImage(shot);
    return image;
}

} // namespace torvane::testing
