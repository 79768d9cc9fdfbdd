/*
 * Keeps one invisible child component per rail label, so that screen readers find the painted
 * texts. setLabels reuses the children by position, adds or drops them at the end of the list,
 * then gives each its title and bounds.
 */
#include "app/channels/DashboardRailAccessibleLabels.h"

namespace torvane {

class DashboardRailAccessibleLabels::Element final : public juce::Component {
public:
    Element() { setInterceptsMouseClicks(false, false); }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override {
        return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
    }
};

DashboardRailAccessibleLabels::DashboardRailAccessibleLabels() { setInterceptsMouseClicks(false, false); }

// Defined here because destroying the unique_ptrs needs the complete Element type, which the
// header only declares.
DashboardRailAccessibleLabels::~DashboardRailAccessibleLabels() = default;

void DashboardRailAccessibleLabels::setLabels(const std::vector<HorizontalDashboardLabelRail::Label>& labels) {
    // Unchanged labels leave the accessibility elements untouched.
    if (labels == labels_) return;
    labels_ = labels;
    while (elements_.size() > labels_.size()) elements_.pop_back();
    while (elements_.size() < labels_.size()) {
        elements_.push_back(std::make_unique<Element>());
        addAndMakeVisible(*elements_.back());
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        elements_[i]->setTitle(juce::String::fromUTF8(labels_[i].text.c_str()));
        elements_[i]->setBounds(labels_[i].area.getSmallestIntegerContainer());
    }
}

} // namespace torvane
