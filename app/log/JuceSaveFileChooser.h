#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "app/log/GlobalLogActions.h"

namespace torvane {

// JUCE's own save dialog (in this process, so no call-out loses the foreground to it): a file
// browser in save mode that warns before replacing a file, shown without a modal loop. While the
// main window floats above the others the dialog does too, else it would open behind it.
class JuceSaveFileChooser final : public SaveFileChooser {
public:
    explicit JuceSaveFileChooser(std::function<bool()> keepAbove) : keepAbove_(std::move(keepAbove)) {}
    void choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) override;

private:
    std::function<bool()> keepAbove_;
};

} // namespace torvane
