#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/MIDIManager.h"

namespace torvane {

// Keeps the rename dialog's text in step with its pop-up: picking a preset puts that preset's name
// in the field, replacing whatever was typed. The field belongs to the dialog; `textField` is
// empty once it is gone.
struct UserSetupRenameSelectionController {
    std::vector<TorvaneSetup> setups;
    std::function<void(const std::string&)> textField;

    void selectionDidChange(int position) const;
};

// One alert of the preset dialogs. Buttons answer 1000, 1001... in their order; `returnAnswer` and
// `escapeAnswer` are what Return and Escape choose.
struct SetupDialogRequest {
    enum class Style { informational, warning };

    Style style = Style::informational;
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons;
    int returnAnswer = 1000;
    int escapeAnswer = 1001;

    // Accessories, from the top: a pop-up of names (shown only when `showsPopUp`), a text field.
    std::vector<std::string> popUp;
    int popUpSelection = 0;
    bool showsPopUp = false;
    std::optional<std::string> textField;
    // The accessory stack's height: 60 with the pop-up over the field, 24 with the field alone.
    float accessoryHeight = 0.0f;
    // Set when the pop-up's choice replaces the text.
    std::shared_ptr<UserSetupRenameSelectionController> selection;

    static constexpr float accessoryWidth = 280.0f;
};

struct SetupDialogAnswer {
    int button = 0;
    std::string text;      // the text field's text
    int popUpSelection = 0;
};

// Shows one alert and answers once it is closed, never in a nested loop.
class SetupDialogPresenter {
public:
    virtual ~SetupDialogPresenter() = default;
    virtual void present(SetupDialogRequest request, std::function<void(const SetupDialogAnswer&)> answered) = 0;
};

// The preset card's three dialogs as chains of alerts over the engine: Save As (asking before
// replacing a preset of the same name), Rename (with its two notices) and Delete (asking twice).
class UserSetupDialogs {
public:
    UserSetupDialogs(MIDIManager& engine, SetupDialogPresenter& presenter, std::function<std::string()> defaultName)
        : engine_(engine), presenter_(presenter), defaultName_(std::move(defaultName)) {}

    void presentSaveAs();
    void presentRename();
    void presentDelete();

    // The engine's presets sorted by name, without built-in ones.
    std::vector<TorvaneSetup> editablePresets() const;

    // "Setup " and a time of day as the user's locale writes it briefly.
    static std::string defaultUserSetupName(const std::string& shortTime) { return "Setup " + shortTime; }

private:
    void confirmReplace(const TorvaneSetup& existing, std::string name);
    void confirmDelete(const TorvaneSetup& preset);
    void showNotice(std::string message, std::string informativeText);
    // A typed name as it will be stored: trimmed and cut to the engine's limit.
    static std::string storedName(const std::string& typed);

    MIDIManager& engine_;
    SetupDialogPresenter& presenter_;
    std::function<std::string()> defaultName_;
};

} // namespace torvane
