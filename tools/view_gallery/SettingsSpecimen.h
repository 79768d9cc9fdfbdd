#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/log/GlobalLogActions.h"
#include "app/settings/SettingsPopover.h"
#include "app/settings/UserSetupDialogs.h"
#include "app/shell/MIDIContentRootView.h"

namespace torvane {

// The settings popover at the reference window size (1200 x 780): at its top with three presets,
// scrolled to the watched controllers with ten of them watched, and at its end; advanced bend
// scaling and guitar mode on.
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

    class NoDialogs final : public SetupDialogPresenter {
    public:
        void present(SetupDialogRequest, std::function<void(const SetupDialogAnswer&)>) override {}
    };

    NoChooser chooser_;
    NoDialogs presenter_;
    std::unique_ptr<UserSetupDialogs> dialogs_;
    std::unique_ptr<MIDIContentRootView> root_;
    std::unique_ptr<SettingsPopoverContent> top_;
    std::unique_ptr<SettingsPopoverContent> watched_;
    std::unique_ptr<SettingsPopoverContent> end_;
};

} // namespace torvane

namespace torvane {

// The preset alerts as they open: Save As, Rename with two presets, the first Delete step.
class SetupDialogsSpecimen final : public juce::Component {
public:
    SetupDialogsSpecimen();
    void paint(juce::Graphics& g) override;

private:
    std::vector<std::pair<juce::Point<int>, juce::Image>> alerts_;
};

} // namespace torvane
