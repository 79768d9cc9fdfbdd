#include "app/settings/AlertSetupDialogPresenter.h"

#include "ui/AppTypography.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

// The alerts in the application's type, with a small icon in the corner: JUCE's own icon fills the
// left of the alert and runs under the pop-up and the text field.
class AlertLook final : public juce::LookAndFeel_V4 {
public:
    juce::Font getAlertWindowTitleFont() override { return AppTypography::font(15.0f, FontWeight::bold).font(); }
    juce::Font getAlertWindowMessageFont() override { return AppTypography::font(13.0f, FontWeight::regular).font(); }
    juce::Font getAlertWindowFont() override { return AppTypography::font(13.0f, FontWeight::regular).font(); }

    void drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                      juce::TextLayout& textLayout) override {
        const auto bounds = alert.getLocalBounds().toFloat();
        g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
        g.fillRoundedRectangle(bounds, 6.0f);
        g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
        g.drawRoundedRectangle(bounds.reduced(0.5f), 6.0f, 1.0f);
        const int iconColumn = alert.getAlertType() == juce::MessageBoxIconType::NoIcon ? 0 : 80;
        const auto icon = juce::Rectangle<float>(28.0f, static_cast<float>(textArea.getY()) + 8.0f, 30.0f, 30.0f);
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon) {
            SymbolIcons::draw(g, "exclamationmark.triangle.fill", icon, MIDIPalette::amber());
        } else if (iconColumn > 0) {
            g.setColour(MIDIPalette::green086());
            g.fillEllipse(icon);
            g.setColour(MIDIPalette::dark035());
            AppTypography::font(20.0f, FontWeight::bold).drawText(g, "i", icon, juce::Justification::centred);
        }
        textLayout.draw(g, textArea.withTrimmedLeft(iconColumn).toFloat());
    }
};

juce::LookAndFeel& alertLook() {
    static AlertLook look;
    return look;
}

} // namespace

std::unique_ptr<juce::AlertWindow> AlertSetupDialogPresenter::makeAlert(const SetupDialogRequest& request) {
    const auto icon = request.style == SetupDialogRequest::Style::warning ? juce::MessageBoxIconType::WarningIcon
                                                                           : juce::MessageBoxIconType::InfoIcon;
    auto alert = std::make_unique<juce::AlertWindow>(toJuce(request.message), toJuce(request.informativeText), icon);
    alert->setLookAndFeel(&alertLook());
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
        alert->getTextEditor("name")->setTitle("Name");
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
    auto alert = makeAlert(request);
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
        answered(answer);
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
