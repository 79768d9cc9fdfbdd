#include "app/settings/AlertSetupDialogPresenter.h"

#include "ui/DialogLook.h"
#include "ui/JuceText.h"

namespace torvane {
namespace {

// Keys typed while the alert comes up, before its window has the keyboard, reach the window that
// still has it (the settings, the main window); JUCE hands them to the alert, modal already, which
// used only its buttons' keys and dropped the rest. A character it does not use goes on to its name
// field, which is what the user is typing into.
class SetupAlertWindow final : public juce::AlertWindow {
public:
    using juce::AlertWindow::AlertWindow;

    bool keyPressed(const juce::KeyPress& key) override {
        if (juce::AlertWindow::keyPressed(key)) return true;
        auto* field = getTextEditor("name");
        const auto modifiers = key.getModifiers();
        if (field == nullptr || field->hasKeyboardFocus(false) || key.getTextCharacter() < ' ' || modifiers.isCommandDown() ||
            modifiers.isAltDown()) {
            return false;
        }
        return field->keyPressed(key);
    }
};

} // namespace

std::unique_ptr<juce::AlertWindow> AlertSetupDialogPresenter::makeAlert(const SetupDialogRequest& request, juce::Component* over) {
    const auto icon = request.style == SetupDialogRequest::Style::warning ? juce::MessageBoxIconType::WarningIcon
                                                                           : juce::MessageBoxIconType::InfoIcon;
    // Without a component of its own JUCE centres the alert over the top-level window it takes to be
    // active, which, just after another dialog closed, can still be that dialog on its way out (kwin
    // put an alert made then in the screen's corner).
    auto alert = std::make_unique<SetupAlertWindow>(toJuce(request.message), toJuce(request.informativeText), icon, over);
    alert->setLookAndFeel(&dialogLook());
    if (request.showsPopUp) {
        juce::StringArray names;
        for (const auto& name : request.popUp) names.add(toJuce(name));
        alert->addComboBox("setups", names);
        auto* popUp = alert->getComboBoxComponent("setups");
        popUp->setSelectedItemIndex(request.popUpSelection, juce::dontSendNotification);
        popUp->setTitle("User Setup Preset");
    }
    if (request.textField) {
        alert->addTextEditor("name", toJuce(*request.textField));
        auto* field = alert->getTextEditor("name");
        field->setTitle("Name");
        // JUCE tells the field's own value of its first text a message later, and the field then
        // takes that text again over whatever was typed meanwhile: the letters typed as the dialog
        // came up (read in the same turn as the click that opened it, on a busy machine) were thrown
        // away. Told now.
        field->getTextValue().getValueSource().sendChangeMessage(true);
        // Its text is selected once, as the dialog opens (present); when its window gets the keyboard
        // (as it comes up, when it is shown again after a minimise) what was typed stays as it is,
        // rather than selected and replaced by the next key.
        field->setSelectAllWhenFocused(false);
    }
    for (std::size_t i = 0; i < request.buttons.size(); ++i) {
        const int answer = 1000 + static_cast<int>(i);
        const auto returnKey = answer == request.returnAnswer ? juce::KeyPress(juce::KeyPress::returnKey) : juce::KeyPress();
        const auto escapeKey = answer == request.escapeAnswer ? juce::KeyPress(juce::KeyPress::escapeKey) : juce::KeyPress();
        alert->addButton(toJuce(request.buttons[i]), answer, returnKey, escapeKey);
    }
    // The pop-up's choice replaces the typed name.
    if (request.selection) {
        auto* popUp = alert->getComboBoxComponent("setups");
        juce::Component::SafePointer<juce::TextEditor> field(alert->getTextEditor("name"));
        request.selection->textField = [field](const std::string& name) {
            if (field != nullptr) field->setText(toJuce(name), juce::dontSendNotification);
        };
        popUp->onChange = [selection = request.selection, popUp] { selection->selectionDidChange(popUp->getSelectedItemIndex()); };
    }
    // Return and Escape answer through the buttons' keys, never by pressing whichever button has the
    // focus: the buttons take none, and the field (or else the alert) gets it when shown.
    for (auto* child : alert->getChildren()) {
        if (auto* button = dynamic_cast<juce::TextButton*>(child)) button->setWantsKeyboardFocus(false);
    }
    // With a field, the alert itself never takes the keyboard: when its window is given the keyboard
    // (after the field took it, or before), JUCE hands it to the alert's first wanting component,
    // which is the field (first in focus order, before the pop-up).
    if (auto* field = alert->getTextEditor("name")) {
        field->setExplicitFocusOrder(1);
        alert->setWantsKeyboardFocus(false);
    } else {
        alert->setWantsKeyboardFocus(true);
    }
    return alert;
}

void AlertSetupDialogPresenter::present(SetupDialogRequest request, std::function<void(const SetupDialogAnswer&)> answered) {
    auto alert = makeAlert(request, &window_);
    if (keepAbove_ && keepAbove_()) alert->setAlwaysOnTop(true);
    juce::Component::SafePointer<juce::AlertWindow> window(alert.get());
    shown_ = window;
    // When the alert closes the keyboard focus goes back where it was (the settings call-out, else the
    // window) before the alert's own window is destroyed. Left to the window manager, or with none, the
    // focus can fall to the root window for a moment, and a call-out takes that for the application
    // losing the foreground and closes.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    juce::Component::SafePointer<juce::Component> returnFocusTo(focused != nullptr ? focused : juce::Component::getCurrentlyModalComponent());
    // The selection controller lives as long as the dialog: the callback holds it.
    auto finished = [keyboard = std::weak_ptr<KeyboardReturn*>(keyboardReturn_), window, returnFocusTo, selection = request.selection, hasPopUp = !request.popUp.empty(),
                     popUpSelection = request.popUpSelection, answered = std::move(answered)](int result) {
        SetupDialogAnswer answer;
        answer.button = result;
        answer.popUpSelection = popUpSelection;
        if (window != nullptr) {
            if (auto* field = window->getTextEditor("name")) answer.text = field->getText().toStdString();
            if (auto* popUp = window->getComboBoxComponent("setups"); popUp != nullptr && hasPopUp) {
                answer.popUpSelection = popUp->getSelectedItemIndex();
            }
        }
        if (auto handsBack = keyboard.lock(); handsBack != nullptr && returnFocusTo != nullptr) {
            (*handsBack)->afterClosing(*returnFocusTo, [returnFocusTo] {
                if (returnFocusTo != nullptr && returnFocusTo->getWantsKeyboardFocus()) returnFocusTo->grabKeyboardFocus();
            });
        }
        // Answered once JUCE has deleted this alert, right after this callback: a dialog that the
        // answer opens comes up while no other of the application's dialogs is on the desktop,
        // transient for the main window (for one on its way out, kwin ignores the place the dialog
        // asks for and puts it in the screen's corner).
        juce::MessageManager::callAsync([keyboard, answered = std::move(answered), answer] {
            if (keyboard.lock() != nullptr) answered(answer);
        });
    };
    auto* shown = alert.release();
    shown->enterModalState(true, juce::ModalCallbackFunction::create(std::move(finished)), true);
    if (auto* field = shown->getTextEditor("name")) {
        field->grabKeyboardFocus();
        field->selectAll();
    } else {
        shown->grabKeyboardFocus();
    }
}

} // namespace torvane
