#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace torvane {

// Puts a component's new pixels straight onto the window that shows it, without a repaint: where a
// component that animates keeps its frames as opaque pictures, a frame shown this way costs one
// request to the X server, where a repaint costs JUCE's clear of the area, a walk through the
// window's components, a copy into the window's picture and the server's word that it took it.
//
// It puts only where the window shows the component's own pixels one to one: on an X11 window at a
// scale of one pixel per point, without a transformation, opacity, effect or kept image of the
// component or of any component it lies in, wholly inside each of them, and with nothing painted over
// it (a visible child, or a later sibling of it or of any component it lies in, that reaches into
// its area); putShownPart also where a component it lies in cuts it off, putting the part shown.
// Elsewhere it puts nothing and says so: the caller repaints. Whatever repaints the area
// later paints the component as it is, so the two ways show the same pixels. Message thread only.
class WindowPut {
public:
    WindowPut() = default;
    ~WindowPut();
    WindowPut(const WindowPut&) = delete;
    WindowPut& operator=(const WindowPut&) = delete;

    // Puts `picture` (ARGB, every pixel opaque, the component's size) where `component` is shown.
    // True where it did; false, with nothing sent, where a repaint is needed.
    bool put(juce::Component& component, const juce::Image& picture);
    // As put, also where a component it lies in cuts the component off (a glow reaching past its
    // card): the part of the picture the window shows, and nothing beyond it.
    bool putShownPart(juce::Component& component, const juce::Image& picture);
    // As put, for a picture kept as it is (its pixels never change while anyone holds it), such as
    // one of an animation's looks shown again and again: the X server keeps a copy of it the first
    // time, and each later put of the same picture is a copy within the server (a request of a few
    // bytes instead of every pixel). The server's copy goes once the caller no longer holds the
    // picture, the window changes or this goes. Where the server cannot keep it, the pixels are sent.
    bool putKept(juce::Component& component, const juce::Image& picture);
    // Pictures put so far.
    std::uint64_t puts() const { return puts_; }
    // Pictures the X server keeps copies of now, and copies it was sent so far.
    std::size_t picturesKept() const { return kept_.size(); }
    std::uint64_t picturesSentToKeep() const { return sentToKeep_; }

    // Where the window shows `component`'s own pixels one to one: its area in the window's pixels.
    static std::optional<juce::Rectangle<int>> areaShownAsItIs(juce::Component& component);
    // Where the window shows `component`'s own pixels one to one, though perhaps only in part: its
    // whole area and the part shown, in the window's pixels.
    struct ShownPart {
        juce::Rectangle<int> area;
        juce::Rectangle<int> shown;
    };
    static std::optional<ShownPart> partShownAsItIs(juce::Component& component);

private:
    // A picture the X server keeps a copy of (a pixmap of the window's depth), held so that its
    // pixels are not given to another picture meanwhile.
    struct Kept {
        juce::Image picture;
        unsigned long pixmap;
    };

    bool putPart(juce::Component& component, const juce::Image& picture, const std::optional<ShownPart>& part,
                 bool keep = false);
    // The server's copy of `picture` (`image` describes its pixels), sent now where it has none;
    // 0 where it cannot keep one.
    unsigned long keptCopy(void* display, const juce::Image& picture, void* image);
    // Lets the server's copies of pictures nobody else holds go.
    void forgetDropped(void* display);
    void release();

    unsigned long window_ = 0;
    void* gc_ = nullptr;
    int depth_ = 0;
    std::uint64_t puts_ = 0;
    std::vector<Kept> kept_;
    std::uint64_t sentToKeep_ = 0;
};

} // namespace torvane
