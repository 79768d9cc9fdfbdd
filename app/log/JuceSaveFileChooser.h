#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "app/log/GlobalLogActions.h"

namespace torvane {

// JUCE's own save dialog (in this process, so no call-out loses the foreground to it): a file
// browser in save mode showing only files of the request's kind, in the dialogs' look, shown
// without a modal loop over the window it is given, with the name field holding the keyboard and
// the name's stem selected. The kind's extension is added to a name without one as the user
// confirms, so that the question before replacing a file is asked for the file that will be
// written. While the main window floats above the others the dialog does too, else it would open
// behind it.
class JuceSaveFileChooser final : public SaveFileChooser {
public:
    JuceSaveFileChooser(juce::Component& window, std::function<bool()> keepAbove)
        : window_(window), keepAbove_(std::move(keepAbove)) {}
    void choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) override;

    // Where the dialog opens: the documents folder, or the home folder where that does not exist.
    static juce::File startFolder();

    // The browser and its filter, which the browser only points to: both outlive the dialog.
    struct Browser {
        juce::WildcardFileFilter filter;
        juce::FileBrowserComponent browser;
        Browser(const Request& request, const juce::File& proposed);
    };
    // The dialog of a request proposing its name in `folder`, laid out and not yet shown. The box
    // goes before its browser.
    struct Dialog {
        std::shared_ptr<Browser> browser;
        std::unique_ptr<juce::FileChooserDialogBox> box;
    };
    static Dialog makeDialog(const Request& request, const juce::File& folder);

private:
    juce::Component& window_;
    std::function<bool()> keepAbove_;
    // Expires with the chooser: an answer that comes after it has gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace torvane
