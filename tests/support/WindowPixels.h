#pragma once

// Needs JUCE's X headers: JUCE_GUI_BASICS_INCLUDE_XHEADERS defined before JUCE is first included.
#include <gtest/gtest.h>  // before X's macros (None, Bool)
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>

#include "tests/support/PictureDifference.h"
#include "tests/support/XImagePicture.h"

namespace torvane::testing {

// The pixels of an area of a window (in the window's pixels), as the X server holds them now:
// asked over JUCE's own connection, so after everything sent on it; nothing when the window has no
// peer or the server gave none. Message thread.
inline std::optional<juce::Image> shownWindowPixels(juce::Component& window, juce::Rectangle<int> area) {
    auto* peer = window.getPeer();
    if (peer == nullptr) return std::nullopt;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto handle = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle()));
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XImage* shot = juce::X11Symbols::getInstance()->xGetImage(display, handle, area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                                                              static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);
    if (shot == nullptr) return std::nullopt;
    auto image = pictureOf(*shot, area.getWidth(), area.getHeight());
    XDestroyImage(shot);
    return image;
}

// The same, black where the server gave none; a window without a peer fails the test.
inline juce::Image windowPixels(juce::Component& window, juce::Rectangle<int> area) {
    if (window.getPeer() == nullptr) ADD_FAILURE() << "the pixels of a window that has none";
    return shownWindowPixels(window, area).value_or(juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), true));
}

} // namespace torvane::testing
