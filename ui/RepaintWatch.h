#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace torvane {

// Learns of every repaint asked of a component and of everything within it: JUCE offers each area
// to the component's cached image before passing it on up to the window, so a cached image that
// only listens, and paints as a component without one, sees them all. A component that keeps an
// image of its own (buffered to an image, say) is not watched. Any number of watches may share a
// component. Message thread only.
class RepaintWatch {
public:
    // Called with each area asked, in the component's coordinates, before it is painted.
    using Seen = std::function<void(juce::Rectangle<int>)>;

    RepaintWatch() = default;
    RepaintWatch(juce::Component& component, Seen seen);
    ~RepaintWatch();
    RepaintWatch(RepaintWatch&&) noexcept = default;
    RepaintWatch& operator=(RepaintWatch&& other) noexcept;
    RepaintWatch(const RepaintWatch&) = delete;
    RepaintWatch& operator=(const RepaintWatch&) = delete;

    bool isWatching() const { return seen_ != nullptr && component_ != nullptr; }
    bool watches(const juce::Component& component) const { return seen_ != nullptr && component_.getComponent() == &component; }
    // The component is watched by some RepaintWatch.
    static bool isWatched(const juce::Component& component);

private:
    class Listener;
    void release();

    juce::Component::SafePointer<juce::Component> component_;
    std::shared_ptr<Seen> seen_;
};

} // namespace torvane
