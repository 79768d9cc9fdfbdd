#include "app/log/JuceSaveFileChooser.h"

#include <memory>

#include "ui/MIDIPalette.h"

namespace torvane {

void JuceSaveFileChooser::choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) {
    const auto folder = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    auto browser = std::make_unique<juce::FileBrowserComponent>(
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
            juce::FileBrowserComponent::warnAboutOverwriting,
        folder.getChildFile(juce::String::fromUTF8(request.proposedName.c_str())), nullptr, nullptr);
    auto* dialog = new juce::FileChooserDialogBox(juce::String::fromUTF8(request.title.c_str()), {}, *browser, true,
                                                  MIDIPalette::dark075());
    dialog->centreWithDefaultSize(nullptr);
    if (keepAbove_ && keepAbove_()) dialog->setAlwaysOnTop(true);
    // The dialog refers to the browser until JUCE has deleted it, after this callback: the browser
    // goes one message later.
    std::shared_ptr<juce::FileBrowserComponent> shared(std::move(browser));
    dialog->enterModalState(true, juce::ModalCallbackFunction::create([shared, done = std::move(done)](int result) {
                                std::optional<std::filesystem::path> chosen;
                                if (result != 0 && shared->getNumSelectedFiles() > 0) {
                                    chosen = shared->getSelectedFile(0).getFullPathName().toStdString();
                                }
                                juce::MessageManager::callAsync([shared] {});
                                done(chosen);
                            }),
                            true);
}

} // namespace torvane
