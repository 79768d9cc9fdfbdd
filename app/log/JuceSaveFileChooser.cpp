#include "app/log/JuceSaveFileChooser.h"

#include <memory>

#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// The browser and its filter, which the browser only points to; both stay until JUCE has let go
// of the dialog.
struct SaveBrowser {
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;

    SaveBrowser(const SaveFileChooser::Request& request, const juce::File& proposed)
        : filter("*" + toJuce(request.extension), "*", toJuce(request.extension)),
          browser(juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                      juce::FileBrowserComponent::warnAboutOverwriting,
                  proposed, &filter, nullptr) {}
};

// The dialog's confirming button (the browser's action verb, "Save").
juce::Button* confirmButton(juce::FileChooserDialogBox& dialog, const juce::FileBrowserComponent& browser) {
    if (auto* content = dialog.getContentComponent()) {
        for (auto* child : content->getChildren()) {
            auto* button = dynamic_cast<juce::TextButton*>(child);
            if (button != nullptr && button->getButtonText() == browser.getActionVerb()) return button;
        }
    }
    return nullptr;
}

} // namespace

juce::File JuceSaveFileChooser::startFolder() {
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

void JuceSaveFileChooser::choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) {
    auto parts = std::make_shared<SaveBrowser>(request, startFolder().getChildFile(toJuce(request.proposedName)));
    auto& browser = parts->browser;
    auto* dialog = new juce::FileChooserDialogBox(toJuce(request.title), {}, browser, true, MIDIPalette::dark075());
    // Every way of confirming (the button, Return, a double click) clicks this button, whose action
    // asks before replacing the selected file: the extension goes on the name first.
    auto* confirm = confirmButton(*dialog, browser);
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
    dialog->centreWithDefaultSize(nullptr);
    if (keepAbove_ && keepAbove_()) dialog->setAlwaysOnTop(true);
    // The dialog refers to the browser until JUCE has deleted it, after this callback: the browser
    // goes one message later.
    dialog->enterModalState(true, juce::ModalCallbackFunction::create([parts, done = std::move(done)](int result) {
                                std::optional<std::filesystem::path> chosen;
                                if (result != 0 && parts->browser.getNumSelectedFiles() > 0) {
                                    chosen = parts->browser.getSelectedFile(0).getFullPathName().toStdString();
                                }
                                juce::MessageManager::callAsync([parts] {});
                                done(chosen);
                            }),
                            true);
}

} // namespace torvane
