#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/log/GlobalLogActions.h"
#include "app/settings/SettingsPopover.h"
#include "app/shell/MIDIContentRootView.h"

namespace torvane {

// The settings popover at the reference window size, scrolled to its top and to its end, with
// advanced bend scaling and guitar mode on.
class SettingsSpecimen final : public juce::Component {
public:
    SettingsSpecimen();
    ~SettingsSpecimen() override;
    void paint(juce::Graphics& g) override;

private:
    class NoChooser final : public SaveFileChooser {
    public:
        void choose(const Request&, std::function<void(std::optional<std::filesystem::path>)> done) override { done({}); }
    };

    NoChooser chooser_;
    std::unique_ptr<MIDIContentRootView> root_;
    std::unique_ptr<SettingsPopoverContent> top_;
    std::unique_ptr<SettingsPopoverContent> end_;
};

} // namespace torvane
