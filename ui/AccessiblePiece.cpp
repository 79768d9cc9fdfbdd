/*
 * Lets a painted piece of a view be read, focused and pressed through JUCE's accessibility system.
 * The setters compare before they store, so an unchanged value raises no event; the handler reads
 * the states and the value back from the piece when asked. Which actions and interfaces exist is
 * settled when the handler is built, so a change there discards the handler, and JUCE builds
 * another through createAccessibilityHandler. The focus and press actions lead back to
 * scrollIntoView and press.
 */
#include "ui/AccessiblePiece.h"

namespace torvane {
namespace {

class ReadOnlyText final : public juce::AccessibilityTextValueInterface {
public:
    explicit ReadOnlyText(const AccessiblePiece& piece) : piece_(piece) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return piece_.value(); }
    void setValueAsString(const juce::String&) override {}

private:
    const AccessiblePiece& piece_;
};

} // namespace

class AccessiblePiece::Handler final : public juce::AccessibilityHandler {
public:
    Handler(AccessiblePiece& piece, juce::AccessibilityRole role)
        : juce::AccessibilityHandler(piece, role, makeActions(piece, role), makeInterfaces(piece)), piece_(piece) {}

    juce::AccessibleState getCurrentState() const override {
        // An unset state adds no flag at all, while one set to false still marks the piece as
        // checkable, selectable or collapsed.
        auto state = juce::AccessibilityHandler::getCurrentState().withAccessibleOffscreen();
        if (piece_.checked_) {
            state = state.withCheckable();
            if (*piece_.checked_) state = state.withChecked();
        }
        if (piece_.selected_) {
            state = state.withSelectable();
            if (*piece_.selected_) state = state.withSelected();
        }
        if (piece_.expanded_) state = *piece_.expanded_ ? state.withExpandable().withExpanded() : state.withExpandable().withCollapsed();
        return state;
    }

private:
    static juce::AccessibilityActions makeActions(AccessiblePiece& piece, juce::AccessibilityRole role) {
        auto actions = juce::AccessibilityActions().addAction(juce::AccessibilityActionType::focus, [&piece] { piece.scrollIntoView(); });
        if (piece.press_) {
            actions = actions.addAction(juce::AccessibilityActionType::press, [&piece] { piece.press(); });
            // Assistive technology may send toggle rather than press to a toggle button, so both
            // run the same action.
            if (role == juce::AccessibilityRole::toggleButton) {
                actions = actions.addAction(juce::AccessibilityActionType::toggle, [&piece] { piece.press(); });
            }
        }
        return actions;
    }
    static Interfaces makeInterfaces(const AccessiblePiece& piece) {
        if (piece.value_.isEmpty()) return {};
        return {std::make_unique<ReadOnlyText>(piece)};
    }

    AccessiblePiece& piece_;
};

AccessiblePiece::AccessiblePiece(juce::AccessibilityRole role) : role_(role) {
    setInterceptsMouseClicks(false, false);
    setPaintingIsUnclipped(true);  // it paints nothing
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

std::unique_ptr<juce::AccessibilityHandler> AccessiblePiece::createAccessibilityHandler() {
    return std::make_unique<Handler>(*this, role_);
}

void AccessiblePiece::notify(juce::AccessibilityEvent event) {
    if (!isShowing()) return;
    if (auto* handler = getAccessibilityHandler()) handler->notifyAccessibilityEvent(event);
}

void AccessiblePiece::describe(const juce::String& title, const juce::String& value) {
    const bool titleChanged = title != getTitle();
    const bool valueChanged = value != value_;
    if (!titleChanged && !valueChanged) return;
    // Only a change between empty and non-empty needs a new handler: going from nothing to "3"
    // rebuilds it, going from "3" to "4" just sends valueChanged.
    const bool valueCameOrWent = value.isEmpty() != value_.isEmpty();
    setTitle(title);
    value_ = value;
    // The value interface is fixed when the handler is made.
    if (valueCameOrWent) invalidateAccessibilityHandler();
    if (titleChanged) notify(juce::AccessibilityEvent::titleChanged);
    if (valueChanged && !valueCameOrWent) notify(juce::AccessibilityEvent::valueChanged);
}

void AccessiblePiece::setDetail(const juce::String& description) {
    if (description == getDescription()) return;
    setDescription(description);
    // JUCE has no event for a changed description, so the title's stands in for it.
    notify(juce::AccessibilityEvent::titleChanged);
}

void AccessiblePiece::setChecked(bool checked) {
    // An unset optional differs from false, so the first setChecked(false) goes through and makes
    // the piece checkable.
    if (checked_ == checked) return;
    checked_ = checked;
    notify(juce::AccessibilityEvent::valueChanged);
}

void AccessiblePiece::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    notify(juce::AccessibilityEvent::valueChanged);
}

void AccessiblePiece::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    notify(juce::AccessibilityEvent::valueChanged);
}

void AccessiblePiece::setPressAction(std::function<void()> press) {
    // Swapping one action for another keeps the handler, because its action calls press(), which
    // looks up press_ at that moment.
    const bool cameOrWent = static_cast<bool>(press) != static_cast<bool>(press_);
    press_ = std::move(press);
    if (cameOrWent) invalidateAccessibilityHandler();
}

bool AccessiblePiece::press() const {
    if (!press_ || !isEnabled()) return false;
    // The action may remove the piece with its view: call a copy.
    const auto action = press_;
    action();
    return true;
}

void AccessiblePiece::scrollIntoView() {
    auto* viewport = findParentComponentOfClass<juce::Viewport>();
    if (viewport == nullptr || viewport->getViewedComponent() == nullptr) return;
    // Both rectangles are in the viewed component's coordinates, the ones setViewPosition takes.
    const auto area = viewport->getViewedComponent()->getLocalArea(this, getLocalBounds());
    const auto view = viewport->getViewArea();
    if (view.contains(area)) return;
    int y = view.getY();
    // With the view showing 100 to 300, a piece at 40 to 80 moves it to 40, and one at 290 to 330
    // moves it to 330 - 200 = 130. A piece taller than the view is aligned by its top.
    if (area.getY() < view.getY() || area.getHeight() > view.getHeight()) {
        y = area.getY();
    } else if (area.getBottom() > view.getBottom()) {
        y = area.getBottom() - view.getHeight();
    }
    viewport->setViewPosition(view.getX(), y);
}

} // namespace torvane
