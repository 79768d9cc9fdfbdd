/*
 * Shows two dialogs as still images. The constructor makes a temporary folder with two files,
 * opens the save dialog's content on it, pumps messages until the files are listed, and takes a
 * picture; it then does the same for the overwrite question, without the wait. The dialogs and the
 * folder are gone when it returns, and paint() only draws the stored images at their origins.
 */
#include "tools/view_gallery/ExportDialogsSpecimen.h"

#include <functional>
#include <memory>

#include "app/log/JuceSaveFileChooser.h"
#include "ui/DialogLook.h"
#include "ui/MIDIPalette.h"

// JUCE's own message pump, which runDispatchLoopUntil would need modal loops for.
namespace juce {
// Handles one waiting message and tells whether there was one; with true it returns at once when
// the queue is empty.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace torvane {

ExportDialogsSpecimen::ExportDialogsSpecimen() {
    // Two earlier exports, of fixed size and time.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Torvane Gallery Exports");
    folder.createDirectory();
    const auto exported = juce::Time(2026, 2, 14, 9, 30);
    for (const auto* name : {"Torvane Log.txt", "Studio take.txt"}) {
        const auto file = folder.getChildFile(name);
        file.replaceWithText("12:00:00.000\tNote On\n");
        // Set after the text is written, since writing would change the time again.
        file.setLastModificationTime(exported);
    }
    auto dialog = JuceSaveFileChooser::makeDialog({"Export Torvane Log", "Torvane Log.txt", ".txt"}, folder);
    dialog.box->setSize(600, 500);
    // The browser reads the folder on a thread of its own and shows it at a message.
    std::function<juce::FileListComponent*(juce::Component&)> listIn = [&](juce::Component& parent) -> juce::FileListComponent* {
        // Searches depth first and stops at the first file list, however deep the dialog nests it.
        for (auto* child : parent.getChildren()) {
            if (auto* box = dynamic_cast<juce::FileListComponent*>(child)) return box;
            if (auto* inner = listIn(*child)) return inner;
        }
        return nullptr;
    };
    const auto shown = [&] {
        auto* list = listIn(*dialog.box);
        // The 2 is the number of files written above and must change with them.
        return list != nullptr && list->getModel() != nullptr && list->getModel()->getNumRows() == 2;
    };
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    // Sleeps only when no message was waiting. After five seconds the picture is taken with
    // whatever the list holds, so a slow disk cannot hang the gallery.
    while (!shown() && juce::Time::getMillisecondCounter() < end) {
        if (!juce::dispatchNextMessageOnSystemQueue(true)) juce::Thread::sleep(1);
    }
    dialog.box->getContentComponent()->resized();
    windows_.emplace_back(juce::Point<int>(16, 16), dialog.box->createComponentSnapshot(dialog.box->getLocalBounds(), true, 1.0f));

    // JUCE's question, in the words and with the buttons JUCE gives it.
    const auto replaced = folder.getChildFile("Torvane Log.txt").getFullPathName();
    std::unique_ptr<juce::AlertWindow> question(dialogLook().createAlertWindow(
        "File already exists", "There's already a file called: " + replaced + "\n\nAre you sure you want to overwrite it?",
        "Overwrite", "Cancel", {}, juce::MessageBoxIconType::WarningIcon, 2, nullptr));
    windows_.emplace_back(juce::Point<int>(16 + dialog.box->getWidth() + 16, 16),
                          question->createComponentSnapshot(question->getLocalBounds(), true, 1.0f));
    setSize(16 + dialog.box->getWidth() + 16 + question->getWidth() + 16, 16 + std::max(dialog.box->getHeight(), question->getHeight()) + 16);
    // The dialog goes before its folder is deleted, so that its browser is no longer reading
    // there.
    question.reset();
    dialog.box.reset();
    folder.deleteRecursively();
}

void ExportDialogsSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark035());
    for (const auto& [origin, image] : windows_) g.drawImageAt(image, origin.x, origin.y);
}

} // namespace torvane
