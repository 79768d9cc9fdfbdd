#pragma once

#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// The accessibility tree of a window on the desktop, walked as assistive technology walks it: from
// the window's handler through each handler's children.
namespace torvane::testing {

inline std::vector<juce::AccessibilityHandler*> accessibleElements(juce::Component& window) {
    std::vector<juce::AccessibilityHandler*> elements;
    const std::function<void(juce::AccessibilityHandler&)> walk = [&](juce::AccessibilityHandler& handler) {
        elements.push_back(&handler);
        for (auto* child : handler.getChildren()) walk(*child);
    };
    if (auto* root = window.getAccessibilityHandler()) walk(*root);
    return elements;
}

// The elements with this title.
inline std::vector<juce::AccessibilityHandler*> accessibleWithTitle(juce::Component& window, const juce::String& title) {
    std::vector<juce::AccessibilityHandler*> found;
    for (auto* element : accessibleElements(window)) {
        if (element->getTitle() == title) found.push_back(element);
    }
    return found;
}

// The one element with this title, or none when there is none or more than one.
inline juce::AccessibilityHandler* accessible(juce::Component& window, const juce::String& title) {
    const auto found = accessibleWithTitle(window, title);
    return found.size() == 1 ? found.front() : nullptr;
}

inline juce::String accessibleValue(const juce::AccessibilityHandler& element) {
    const auto* value = element.getValueInterface();
    return value == nullptr ? juce::String() : value->getCurrentValueAsString();
}

// Presses the element as assistive technology would; false when it cannot be pressed.
inline bool pressAccessible(juce::AccessibilityHandler& element) {
    return element.getActions().invoke(juce::AccessibilityActionType::press);
}

} // namespace torvane::testing
