#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "app/log/GlobalLogActions.h"

namespace torvane {

// JUCE's own save dialog (in this process, so no call-out loses the foreground to it): a file
// browser in save mode showing only files of the request's kind, shown without a modal loop. The
// kind's extension is added to a name without one as the user confirms, so that the question
// before replacing a file is asked for the file that will be written. While the main window
// floats above the others the dialog does too, else it would open behind it.
class JuceSaveFileChooser final : public SaveFileChooser {
public:
    explicit JuceSaveFileChooser(std::function<bool()> keepAbove) : keepAbove_(std::move(keepAbove)) {}
    void choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) override;

    // Where the dialog opens: the documents folder, or the home folder where that does not exist.
    static juce::File startFolder();

private:
    std::function<bool()> keepAbove_;
};

} // namespace torvane
