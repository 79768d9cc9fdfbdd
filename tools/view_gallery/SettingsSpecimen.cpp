/*
 * Builds two gallery components for settings. The first opens the same settings popover three
 * times on one engine, scrolled to different places, and keeps engine, dialogs and panels alive as
 * members. The second needs its engine only while it is constructed: it records the dialog
 * requests, turns each into an alert and keeps just the images.
 */
#include "tools/view_gallery/SettingsSpecimen.h"

#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "app/settings/AlertSetupDialogPresenter.h"
#include "ui/MIDIPalette.h"

namespace torvane {

SettingsSpecimen::SettingsSpecimen() {
    root_ = std::make_unique<MIDIContentRootView>(
        RootServices{std::make_shared<InMemoryUserDefaults>(), std::make_shared<MemoryMidiService>(), MidiBackend::none});
    auto& engine = root_->engine();
    engine.advancedPitchBendMeterScalingEnabled = true;
    // The guitar mode is copied, changed and assigned back whole, so the engine receives both
    // changes in one assignment.
    auto guitar = *engine.guitarMode;
    guitar.isEnabled = true;
    guitar.highestStringChannel = 3;
    engine.guitarMode = guitar;
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    dialogs_ = std::make_unique<UserSetupDialogs>(engine, presenter_, [] { return std::string("Setup 14:05"); });
    engine.saveUserSetupPresetAs("Studio B \u2014 MPE Lead with a Very Long Descriptive Name");
    // The returned optional is dereferenced, so this save has to succeed. Loading its ID after the
    // third save makes "Live Set" the last preset loaded.
    const auto active = *engine.saveUserSetupPresetAs("Live Set");
    engine.saveUserSetupPresetAs("Guitar Rig");
    engine.loadUserSetupPreset(active);
    // Each call builds a fresh Services object, because the popover takes it by move. The dialogs
    // must exist by then, as their pointer is passed along.
    const auto make = [&] {
        SettingsPopoverContent::Services services{engine, chooser_, [](const std::string&, const std::string&) {},
                                                  [](const std::string&) {}, &root_->content().startup(), "support@example.org",
                                                  "example.org"};
        services.dialogs = dialogs_.get();
        return std::make_unique<SettingsPopoverContent>(std::move(services), metrics);
    };
    top_ = make();
    const std::int64_t ten[] = {1, 2, 3, 7, 11, 16, 17, 64, 74, 100};
    // Set between the panels: the top one is built before the ten controllers are watched, the
    // other two after.
    engine.setWatchedCCNumbers(ten);
    watched_ = make();
    end_ = make();
    top_->setTopLeftPosition(16, 16);
    watched_->setTopLeftPosition(top_->getRight() + 16, 16);
    end_->setTopLeftPosition(watched_->getRight() + 16, 16);
    // The control is looked up by its label; if none is found, the panel simply stays at its top.
    if (auto* card = watched_->control("Watched CC Label Style")) {
        watched_->viewport().setViewPosition(0, card->getParentComponent()->getY());
    }
    // Far more than the content's height; the viewport limits it to the last possible position.
    end_->viewport().setViewPosition(0, 100000);
    for (auto* panel : {top_.get(), watched_.get(), end_.get()}) addAndMakeVisible(*panel);
    setSize(end_->getRight() + 16, std::max({top_->getBottom(), watched_->getBottom(), end_->getBottom()}) + 16);
}

// The order is explicit because the members' own order would not do: dialogs_ is declared before
// root_ and would be destroyed after it, though it was built on the root's engine.
SettingsSpecimen::~SettingsSpecimen() {
    top_.reset();
    watched_.reset();
    end_.reset();
    dialogs_.reset();
    root_.reset();
}

void SettingsSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

SetupDialogsSpecimen::SetupDialogsSpecimen() {
    // The requests as the dialogs make them, answered by nothing.
    struct Keep final : public SetupDialogPresenter {
        std::vector<SetupDialogRequest> requests;
        void present(SetupDialogRequest request, std::function<void(const SetupDialogAnswer&)>) override {
            requests.push_back(std::move(request));
        }
    } keep;
    MIDIContentRootView root(
        RootServices{std::make_shared<InMemoryUserDefaults>(), std::make_shared<MemoryMidiService>(), MidiBackend::none});
    auto& engine = root.engine();
    engine.saveUserSetupPresetAs("Live Set");
    engine.saveUserSetupPresetAs("Guitar Rig");
    UserSetupDialogs dialogs(engine, keep, [] { return std::string("Setup 14:05"); });
    dialogs.presentSaveAs();
    dialogs.presentRename();
    dialogs.presentDelete();
    int x = 16;
    int bottom = 0;
    for (const auto& request : keep.requests) {
        // The alert lives for one turn of the loop only; its snapshot is what paint() uses later.
        auto alert = AlertSetupDialogPresenter::makeAlert(request);
        alerts_.emplace_back(juce::Point<int>(x, 16), alert->createComponentSnapshot(alert->getLocalBounds(), true, 1.0f));
        x += alert->getWidth() + 16;
        bottom = std::max(bottom, alert->getHeight());
    }
    // The 32 points are 16 above the alerts and 16 below the tallest one.
    setSize(x, bottom + 32);
}

void SetupDialogsSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark035());
    for (const auto& [origin, image] : alerts_) g.drawImageAt(image, origin.x, origin.y);
}

} // namespace torvane
