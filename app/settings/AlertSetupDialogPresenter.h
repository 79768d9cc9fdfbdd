#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "app/settings/UserSetupDialogs.h"
#include "ui/KeyboardReturn.h"

namespace torvane {

// Shows the preset dialogs as JUCE alert windows, one at a time, answering from the modal callback
// (never a nested loop), each centred over the window it is given. While the main window floats
// above others the alert floats too, else it would open behind it. When an alert closes, the
// keyboard goes back where it was before.
class AlertSetupDialogPresenter final : public SetupDialogPresenter {
public:
    AlertSetupDialogPresenter(juce::Component& window, std::function<bool()> keepAbove, KeyboardReturn& keyboardReturn)
        : window_(window), keepAbove_(std::move(keepAbove)), keyboardReturn_(std::make_shared<KeyboardReturn*>(&keyboardReturn)) {}

    void present(SetupDialogRequest request, std::function<void(const SetupDialogAnswer&)> answered) override;

    // The alert of a request, laid out and not yet shown, centred over `over` (none: JUCE's choice).
    // Buttons return 1000, 1001...; the pop-up is "setups" and the text field "name".
    static std::unique_ptr<juce::AlertWindow> makeAlert(const SetupDialogRequest& request, juce::Component* over = nullptr);

    // The alert shown now, if any.
    juce::AlertWindow* shown() const { return shown_.getComponent(); }

private:
    juce::Component& window_;
    std::function<bool()> keepAbove_;
    // Held by the presenter alone: an alert that closes after the presenter has gone hands nothing back.
    std::shared_ptr<KeyboardReturn*> keyboardReturn_;
    juce::Component::SafePointer<juce::AlertWindow> shown_;
};

} // namespace torvane
