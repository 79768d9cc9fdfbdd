#include "app/log/JuceSaveFileChooser.h"

#include "ui/DialogLook.h"
#include "ui/JuceText.h"

namespace torvane {
namespace {

// The dialog's button that `key` clicks: Return confirms ("Save"), Escape cancels.
juce::Button* buttonFor(juce::FileChooserDialogBox& dialog, juce::KeyPress key) {
    if (auto* content = dialog.getContentComponent()) {
        for (auto* child : content->getChildren()) {
            auto* button = dynamic_cast<juce::TextButton*>(child);
            if (button != nullptr && button->isRegisteredForShortcut(key)) return button;
        }
    }
    return nullptr;
}

// The browser's name field (its only text field of its own; the path box keeps its editor inside).
juce::TextEditor* nameField(juce::FileBrowserComponent& browser) {
    for (auto* child : browser.getChildren()) {
        if (auto* field = dynamic_cast<juce::TextEditor*>(child)) return field;
    }
    return nullptr;
}

} // namespace

JuceSaveFileChooser::Browser::Browser(const Request& request, const juce::File& proposed)
    : filter("*" + toJuce(request.extension), "*", toJuce(request.extension)),
      browser(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                  juce::FileBrowserComponent::warnAboutOverwriting,
              proposed, &filter, nullptr) {}

juce::File JuceSaveFileChooser::startFolder() {
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

JuceSaveFileChooser::Dialog JuceSaveFileChooser::makeDialog(const Request& request, const juce::File& folder) {
    Dialog made;
    made.browser = std::make_shared<Browser>(request, folder.getChildFile(toJuce(request.proposedName)));
    auto& browser = made.browser->browser;
    made.box = std::make_unique<juce::FileChooserDialogBox>(toJuce(request.title), juce::String(), browser, true,
                                                            dialogLook().findColour(juce::AlertWindow::backgroundColourId));
    made.box->setLookAndFeel(&dialogLook());
    // Every way of confirming (the button, Return, a double click) clicks this button, whose action
    // asks before replacing the selected file: the extension goes on the name first.
    auto* confirm = buttonFor(*made.box, juce::KeyPress(juce::KeyPress::returnKey));
    jassert(confirm != nullptr);
    if (confirm != nullptr) {
        confirm->onClick = [&browser, extension = request.extension, askAndConfirm = confirm->onClick] {
            const auto selected = browser.getSelectedFile(0);
            const auto name = selected.getFileName().toStdString();
            const auto named = SaveFileChooser::withExtension(name, extension).string();
            if (named != name) browser.setFileName(selected.getSiblingFile(toJuce(named)).getRelativePathFrom(browser.getRoot()));
            if (askAndConfirm) askAndConfirm();
        };
    }
    // The name field is the first to take the keyboard whenever the dialog's window is given it
    // (the dialog itself takes none), and keeps its selection as it does. Return in it confirms;
    // Escape, which the field would keep from the buttons, cancels.
    if (auto* field = nameField(browser)) {
        field->setSelectAllWhenFocused(false);
        field->setExplicitFocusOrder(1);
        if (auto* cancel = buttonFor(*made.box, juce::KeyPress(juce::KeyPress::escapeKey))) {
            field->onEscapeKey = [cancel] { cancel->triggerClick(); };
        }
    }
    made.box->setWantsKeyboardFocus(false);
    return made;
}

void JuceSaveFileChooser::choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) {
    auto made = makeDialog(request, startFolder());
    auto parts = made.browser;
    auto* dialog = made.box.release();
    dialog->centreWithDefaultSize(&window_);
    if (keepAbove_ && keepAbove_()) dialog->setAlwaysOnTop(true);
    // The dialog refers to the browser until JUCE has deleted it, after this callback: the browser
    // goes one message later. The answer comes then too, so that an alert it raises ("Export
    // Failed") comes up with no dialog of the application on its way out (under kwin, one made
    // transient for such a dialog went to the screen's corner).
    dialog->enterModalState(true, juce::ModalCallbackFunction::create([parts, alive = std::weak_ptr<bool>(alive_), done = std::move(done)](int result) {
                                std::optional<std::filesystem::path> chosen;
                                if (result != 0 && parts->browser.getNumSelectedFiles() > 0) {
                                    chosen = parts->browser.getSelectedFile(0).getFullPathName().toStdString();
                                }
                                juce::MessageManager::callAsync([parts, alive, done, chosen] {
                                    if (alive.lock() != nullptr) done(chosen);
                                });
                            }),
                            true);
    // The name's stem selected, so that what the user types at once replaces it.
    if (auto* field = nameField(parts->browser)) {
        field->grabKeyboardFocus();
        const auto name = field->getText();
        const int dot = name.lastIndexOfChar('.');
        field->setHighlightedRegion({0, dot > 0 ? dot : name.length()});
    }
}

} // namespace torvane
