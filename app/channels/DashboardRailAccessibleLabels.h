#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "app/channels/DashboardLabelRail.h"

namespace torvane {

// The label rail's texts in the accessibility tree: one light element per label, over the painted
// text, with the static-text role and what the label says as its title. The elements paint nothing
// and let the mouse through; this layer lies over the painted rail at the same bounds.
class DashboardRailAccessibleLabels final : public juce::Component {
public:
    DashboardRailAccessibleLabels();
    ~DashboardRailAccessibleLabels() override;

    void setLabels(const std::vector<HorizontalDashboardLabelRail::Label>& labels);

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override {
        return createIgnoredAccessibilityHandler(*this);
    }

private:
    class Element;

    std::vector<HorizontalDashboardLabelRail::Label> labels_;
    std::vector<std::unique_ptr<Element>> elements_;
};

} // namespace torvane
