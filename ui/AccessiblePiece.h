#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace torvane {

// A painted piece of a view as assistive technology sees it: a light child component laid over the
// piece that paints nothing and takes neither clicks nor the keyboard focus, with the piece's role,
// title, value, states and press action. In a scrolling view it stays reachable while scrolled out,
// and taking the accessibility focus scrolls it into view. A disabled piece (setEnabled(false))
// leaves the accessibility tree, as every disabled JUCE component does.
class AccessiblePiece final : public juce::Component {
public:
    explicit AccessiblePiece(juce::AccessibilityRole role);

    // What the piece says; assistive technology is told only when something changed.
    void describe(const juce::String& title, const juce::String& value = {});
    void setDetail(const juce::String& description);
    const juce::String& value() const { return value_; }
    // States shown on the piece, each absent until first set: a check mark, a selection, an open
    // disclosure.
    void setChecked(bool checked);
    void setSelected(bool selected);
    void setExpanded(bool expanded);
    std::optional<bool> checked() const { return checked_; }
    std::optional<bool> selected() const { return selected_; }
    std::optional<bool> expanded() const { return expanded_; }

    // What a press does: the same as a click on the piece. Without one the piece cannot be pressed.
    void setPressAction(std::function<void()> press);
    bool press() const;

    void scrollIntoView();

private:
    class Handler;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void notify(juce::AccessibilityEvent event);

    juce::AccessibilityRole role_;
    juce::String value_;
    std::optional<bool> checked_, selected_, expanded_;
    std::function<void()> press_;
};

} // namespace torvane
