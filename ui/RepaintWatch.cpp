/*
 * Lets callbacks hear of a component's repaints by installing a listener as its cached image, one
 * per component, which the component owns. Each watch holds its callback strongly and the listener
 * holds it weakly, so dropping a watch silences it at once. The last watch released takes the
 * listener off again.
 */
#include "ui/RepaintWatch.h"

#include <algorithm>
#include <vector>

namespace torvane {

class RepaintWatch::Listener final : public juce::CachedComponentImage {
public:
    explicit Listener(juce::Component& component) : component_(component) {}

    void add(const std::shared_ptr<Seen>& seen) { watches_.push_back(seen); }
    bool inUse() {
        // Kept during a dispatch, since a callback may release a watch, and erasing entries or
        // deleting the listener would break the running loop.
        if (dispatching_) return true;
        std::erase_if(watches_, [](const auto& watch) { return watch.expired(); });
        return !watches_.empty();
    }

    void paint(juce::Graphics& g) override { component_.paintEntireComponent(g, false); }
    bool invalidateAll() override { return invalidate(component_.getLocalBounds()); }
    bool invalidate(const juce::Rectangle<int>& area) override {
        dispatching_ = true;
        // By index: a watch may be added while the others hear of the area.
        for (std::size_t i = 0; i < watches_.size(); ++i) {
            // The locked pointer keeps the callback alive even if it releases its own watch.
            if (const auto seen = watches_[i].lock()) (*seen)(area);
        }
        dispatching_ = false;
        // False would stop JUCE passing the area on to the parent.
        return true;
    }
    void releaseResources() override {}

private:
    juce::Component& component_;
    std::vector<std::weak_ptr<Seen>> watches_;
    bool dispatching_ = false;
};

RepaintWatch::RepaintWatch(juce::Component& component, Seen seen) {
    auto* listener = dynamic_cast<Listener*>(component.getCachedComponentImage());
    if (listener == nullptr) {
        if (component.getCachedComponentImage() != nullptr) return;
        listener = new Listener(component);
        component.setCachedComponentImage(listener);
    }
    component_ = &component;
    seen_ = std::make_shared<Seen>(std::move(seen));
    listener->add(seen_);
}

RepaintWatch::~RepaintWatch() { release(); }

RepaintWatch& RepaintWatch::operator=(RepaintWatch&& other) noexcept {
    if (this != &other) {
        release();
        component_ = std::move(other.component_);
        seen_ = std::move(other.seen_);
    }
    return *this;
}

bool RepaintWatch::isWatched(const juce::Component& component) {
    return dynamic_cast<Listener*>(component.getCachedComponentImage()) != nullptr;
}

void RepaintWatch::release() {
    // Must come before inUse(), which counts this watch until its callback is gone.
    seen_.reset();
    if (auto* component = component_.getComponent()) {
        auto* listener = dynamic_cast<Listener*>(component->getCachedComponentImage());
        if (listener != nullptr && !listener->inUse()) component->setCachedComponentImage(nullptr);
    }
    component_ = nullptr;
}

} // namespace torvane
