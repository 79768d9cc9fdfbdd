#include "ui/HoverTooltips.h"

namespace torvane {

HoverTooltips::HoverTooltips(int millisecondsBeforeTipAppears, juce::Component* parent)
    : delay_(millisecondsBeforeTipAppears), parent_(parent) {}

HoverTooltips::~HoverTooltips() {
    alive_.reset();
    for (auto& window : watched_) {
        if (auto* component = window.getComponent()) component->removeMouseListener(this);
    }
}

void HoverTooltips::watch(juce::Component& window) {
    std::erase_if(watched_, [](const auto& component) { return component == nullptr; });
    window.addMouseListener(this, true);
    watched_.emplace_back(&window);
    if (window.isMouseOver(true)) show();
}

void HoverTooltips::show() {
    if (!tooltips_) tooltips_ = std::make_unique<juce::TooltipWindow>(parent_, delay_);
}

void HoverTooltips::mouseEnter(const juce::MouseEvent&) { show(); }

void HoverTooltips::mouseExit(const juce::MouseEvent&) {
    // The pointer may only be passing on to another component of this application: looked at once
    // the exit is over and the component under it is known.
    juce::MessageManager::callAsync([alive = std::weak_ptr<HoverTooltips*>(alive_)] {
        const auto self = alive.lock();
        if (!self) return;
        if (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == nullptr) (*self)->tooltips_.reset();
    });
}

} // namespace torvane
