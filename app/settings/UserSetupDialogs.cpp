/*
 * Runs the preset dialogs as chains of alerts. Each step fills a request, hands it to the
 * presenter and returns; the work goes on in the answer callback, which may open the next alert or
 * change the engine. Nothing in the engine is changed before a confirming button is answered.
 * Callbacks that go on to do work hold a pointer to this object, so it has to outlive an open
 * alert, and they carry their own copies of presets, ids and names.
 */
#include "app/settings/UserSetupDialogs.h"

#include "platform/text/UnicodeText.h"

namespace torvane {
namespace {

using Style = SetupDialogRequest::Style;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

} // namespace

// A position outside the list, such as -1 for no choice, leaves the text as it is, and so does an
// empty textField.
void UserSetupRenameSelectionController::selectionDidChange(int position) const {
    if (position < 0 || position >= static_cast<int>(setups.size())) return;
    if (textField) textField(setups[static_cast<std::size_t>(position)].name);
}

// Works on a copy, so the engine's own order is untouched. Removing the built-in presets keeps the
// remaining ones in sorted order.
std::vector<TorvaneSetup> UserSetupDialogs::editablePresets() const {
    auto setups = *engine_.userMonitorSetups;
    TorvaneSetup::sortedByName(setups);
    std::erase_if(setups, [](const TorvaneSetup& setup) { return setup.isBuiltIn; });
    return setups;
}

// Trimming comes before the cut, so leading blanks do not use up the character limit.
std::string UserSetupDialogs::storedName(const std::string& typed) {
    return prefixCharacters(trimmingWhitespaceAndNewlines(typed), MIDIManager::setupNameLimit);
}

void UserSetupDialogs::presentSaveAs() {
    SetupDialogRequest request;
    request.message = "Save As";
    request.informativeText = "Name this user setup preset.";
    request.buttons = {"Save", "Cancel"};
    request.returnAnswer = 1000;
    request.escapeAnswer = 1001;
    request.textField = defaultName_();
    request.accessoryHeight = 24.0f;
    presenter_.present(std::move(request), [this](const SetupDialogAnswer& answer) {
        if (answer.button != 1000) return;
        // Validated as it will be stored, so a long name cannot make a second preset of a taken name.
        const std::string name = storedName(answer.text);
        // A match means the name is taken: saving is then left to the second alert, and this
        // callback ends without touching the engine.
        if (const auto existing = engine_.validateUserSetupPresetName(name)) {
            confirmReplace(*existing, name);
            return;
        }
        engine_.saveUserSetupPresetAs(name);  // a blank name saves nothing
    });
}

void UserSetupDialogs::confirmReplace(const TorvaneSetup& existing, std::string name) {
    SetupDialogRequest request;
    request.style = Style::warning;
    request.message = "Replace existing setup " + quoted(existing.name) + "?";
    // Cancel is listed first here, so it answers 1000 and Replace 1001, the reverse of the Save As
    // alert's order. Return and Escape both cancel.
    request.buttons = {"Cancel", "Replace"};
    request.returnAnswer = 1000;  // replacing is never the default
    request.escapeAnswer = 1000;
    // The id and name are captured by value because the preset reference is not sure to last until
    // the answer arrives. Passing the id makes the save overwrite that preset.
    presenter_.present(std::move(request), [this, id = existing.id, name = std::move(name)](const SetupDialogAnswer& answer) {
        if (answer.button == 1001) engine_.saveUserSetupPresetAs(name, id);
    });
}

void UserSetupDialogs::presentRename() {
    const auto presets = editablePresets();
    if (presets.empty()) return;
    // Preselects the active preset if it is in the list, otherwise the first. With A, B and C
    // listed and B active, the pop-up starts at 1 and the field holds B's name.
    int initial = 0;
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (*engine_.activeMonitorSetupID == presets[i].id) initial = static_cast<int>(i);
    }
    SetupDialogRequest request;
    request.message = "Rename User Setup";
    request.informativeText = "Enter a new name for this user setup preset.";
    request.buttons = {"Cancel", "Rename"};
    // Return renames: it must not throw the typed name away.
    request.returnAnswer = 1001;
    request.escapeAnswer = 1000;
    for (const auto& preset : presets) request.popUp.push_back(preset.name);
    request.popUpSelection = initial;
    request.textField = presets[static_cast<std::size_t>(initial)].name;
    request.showsPopUp = presets.size() >= 2;
    request.accessoryHeight = request.showsPopUp ? 60.0f : 24.0f;
    if (request.showsPopUp) {
        request.selection = std::make_shared<UserSetupRenameSelectionController>();
        request.selection->setups = presets;
    }
    // The answer is an index into the list as it was shown, so the callback keeps that list;
    // fetching it again could pair the index with another preset if the engine's list had changed.
    presenter_.present(std::move(request), [this, presets](const SetupDialogAnswer& answer) {
        if (answer.button != 1001) return;
        if (answer.popUpSelection < 0 || answer.popUpSelection >= static_cast<int>(presets.size())) return;
        const auto& preset = presets[static_cast<std::size_t>(answer.popUpSelection)];
        const std::string typed = trimmingWhitespaceAndNewlines(answer.text);
        // A name of blanks only ends in a notice. Neither notice leads back to the rename dialog,
        // so the user has to open it again.
        if (typed.empty()) {
            showNotice("Name Required", "Enter a name for this user setup preset.");
            return;
        }
        if (engine_.validateUserSetupPresetName(storedName(typed), preset.id)) {
            showNotice("Name Already Exists", "A user setup preset named " + quoted(typed) + " already exists.");
            return;
        }
        engine_.renameUserSetupPreset(preset.id, typed);
    });
}

void UserSetupDialogs::presentDelete() {
    const auto presets = editablePresets();
    if (presets.empty()) return;
    SetupDialogRequest request;
    request.style = Style::warning;
    request.message = "Delete User Setup";
    request.informativeText = "Choose a user setup preset to delete.";
    request.buttons = {"Continue", "Cancel"};
    request.returnAnswer = 1000;
    request.escapeAnswer = 1001;
    for (const auto& preset : presets) request.popUp.push_back(preset.name);
    request.showsPopUp = true;
    request.accessoryHeight = 28.0f;
    // Continue deletes nothing; it only passes the chosen preset on to the second alert. The index
    // is checked against the captured list before use.
    presenter_.present(std::move(request), [this, presets](const SetupDialogAnswer& answer) {
        if (answer.button != 1000) return;
        if (answer.popUpSelection < 0 || answer.popUpSelection >= static_cast<int>(presets.size())) return;
        confirmDelete(presets[static_cast<std::size_t>(answer.popUpSelection)]);
    });
}

void UserSetupDialogs::confirmDelete(const TorvaneSetup& preset) {
    // A second guard: the list offered for deletion already leaves built-in presets out, and this
    // keeps the rule for any other caller.
    if (preset.isBuiltIn) return;
    SetupDialogRequest request;
    request.style = Style::warning;
    request.message = "Delete " + quoted(preset.name) + "?";
    request.informativeText = "This cannot be undone.";
    request.buttons = {"Delete", "Cancel"};
    request.returnAnswer = 1000;
    request.escapeAnswer = 1001;
    presenter_.present(std::move(request), [this, id = preset.id](const SetupDialogAnswer& answer) {
        if (answer.button == 1000) engine_.deleteUserSetupPreset(id);
    });
}

// One button means one answer, 1000, for the click, Return and Escape alike; the empty callback
// ends the chain.
void UserSetupDialogs::showNotice(std::string message, std::string informativeText) {
    SetupDialogRequest request;
    request.style = Style::warning;
    request.message = std::move(message);
    request.informativeText = std::move(informativeText);
    request.buttons = {"OK"};
    request.returnAnswer = 1000;
    request.escapeAnswer = 1000;
    presenter_.present(std::move(request), [](const SetupDialogAnswer&) {});
}

} // namespace torvane
