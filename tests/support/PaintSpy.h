#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace torvane::testing {

// Counts the paints of every component of a window: each component (except those that keep an
// image of themselves already) gets a stand-in for JUCE's cached image that paints it as usual and
// counts each paint whose clip is not empty, whoever asked for it (a repaint of the component, of
// an ancestor's area over it, or an expose).
class PaintSpy {
public:
    explicit PaintSpy(juce::Component& top) : top_(top) { attach(top); }
    ~PaintSpy() {
        for (auto& [component, counter] : counters_) {
            if (component.getComponent() != nullptr && component->getCachedComponentImage() == counter) {
                component->setCachedComponentImage(nullptr);
            }
        }
    }
    PaintSpy(const PaintSpy&) = delete;
    PaintSpy& operator=(const PaintSpy&) = delete;

    // Takes in components added since.
    void attach() { attach(top_); }
    void reset() {
        counts_.clear();
        areas_.clear();
    }

    // The components that painted since the last reset, with their paint counts.
    const std::map<juce::Component*, int>& counts() const { return counts_; }
    // The pixels each component painted since the last reset: the sum of its paints' clip bounds.
    std::int64_t areaPainted(juce::Component* component) const {
        const auto found = areas_.find(component);
        return found == areas_.end() ? 0 : found->second;
    }

    // The painted components that are neither one of `allowed`, nor inside one, nor an ancestor of
    // one (an ancestor paints under a component that is not opaque), described for a failure message.
    std::vector<std::string> paintedBesides(const std::vector<juce::Component*>& allowed) const {
        std::vector<std::string> others;
        for (const auto& [component, count] : counts_) {
            const bool fine = std::any_of(allowed.begin(), allowed.end(), [component = component](juce::Component* a) {
                return a != nullptr && (a == component || a->isParentOf(component) || component->isParentOf(a));
            });
            if (fine) continue;
            others.push_back(describe(*component) + " x" + std::to_string(count));
        }
        return others;
    }

    static std::string describe(juce::Component& component) {
        const auto bounds = component.getScreenBounds();
        std::string name = typeid(component).name();
        if (component.getName().isNotEmpty()) name += " '" + component.getName().toStdString() + "'";
        return name + " at " + bounds.toString().toStdString();
    }

private:
    class Counter final : public juce::CachedComponentImage {
    public:
        Counter(juce::Component& component, std::map<juce::Component*, int>& counts,
                std::map<juce::Component*, std::int64_t>& areas)
            : component_(component), counts_(counts), areas_(areas) {}
        void paint(juce::Graphics& g) override {
            if (!g.isClipEmpty()) {
                ++counts_[&component_];
                const auto clip = g.getClipBounds();
                areas_[&component_] += static_cast<std::int64_t>(clip.getWidth()) * clip.getHeight();
            }
            component_.paintEntireComponent(g, false);
        }
        bool invalidateAll() override { return true; }
        bool invalidate(const juce::Rectangle<int>&) override { return true; }
        void releaseResources() override {}

    private:
        juce::Component& component_;
        std::map<juce::Component*, int>& counts_;
        std::map<juce::Component*, std::int64_t>& areas_;
    };

    void attach(juce::Component& component) {
        const bool known = std::any_of(counters_.begin(), counters_.end(),
                                       [&](const auto& entry) { return entry.first.getComponent() == &component; });
        if (!known && component.getCachedComponentImage() == nullptr) {
            auto* counter = new Counter(component, counts_, areas_);
            component.setCachedComponentImage(counter);  // the component owns it
            counters_.emplace_back(juce::Component::SafePointer<juce::Component>(&component), counter);
        }
        for (auto* child : component.getChildren()) attach(*child);
    }

    juce::Component& top_;
    std::map<juce::Component*, int> counts_;
    std::map<juce::Component*, std::int64_t> areas_;
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, juce::CachedComponentImage*>> counters_;
};

} // namespace torvane::testing
