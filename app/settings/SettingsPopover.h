#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/engine/MIDIManager.h"
#include "app/log/GlobalLogActions.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

class StartupActions;
class UserSetupDialogs;

// The settings popover's content: the header and a scrolling column of cards, each a titled panel
// whose controls are bound to the engine's published settings (they show the value, follow it
// while open and write one assignment on a change). Logging copies and exports the stream log.
class SettingsPopoverContent final : public juce::Component {
public:
    struct Services {
        MIDIManager& engine;
        SaveFileChooser& chooser;
        // Reports a failed export or a log too large to copy.
        std::function<void(const std::string& title, const std::string& message)> notify;
        std::function<void(const std::string& text)> copyToClipboard;
        // The startup and reset actions; without them the card is left out.
        StartupActions* startup = nullptr;
        // The two support addresses; an empty one drops its link.
        std::string supportMail;
        std::string webSite;
        // The presets: loading one (which closes the popover) and the Save As, Rename and Delete
        // dialogs; without the dialogs the card is left out.
        std::function<void(const TorvaneSetup&)> applyUserSetup;
        UserSetupDialogs* dialogs = nullptr;
    };

    SettingsPopoverContent(Services services, const ResponsiveMetrics& metrics);
    ~SettingsPopoverContent() override;

    // Shows the engine's values again and lays the cards out, when any of them or the window's size
    // changed since they were last shown (from here or from anywhere else).
    void refresh(const ResponsiveMetrics& metrics);
    // How often the cards were shown anew.
    int refreshCount() const { return refreshes_; }

    juce::Viewport& viewport() { return viewport_; }
    // The titles of the cards shown, top to bottom, as shown.
    std::vector<std::string> shownCardTitles() const;
    juce::Component* control(const std::string& label);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class Card;
    class LookAndFeel;

    void build();
    void layOut();
    std::uint64_t shownStateKey(const ResponsiveMetrics& metrics) const;

    Services services_;
    ResponsiveMetrics metrics_;
    std::unique_ptr<LookAndFeel> look_;
    juce::Viewport viewport_;
    juce::Component stack_;
    std::vector<std::unique_ptr<Card>> cards_;
    std::uint64_t shownKey_ = 0;
    int refreshes_ = 0;
};

} // namespace torvane
