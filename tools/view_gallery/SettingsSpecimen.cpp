#include "tools/view_gallery/SettingsSpecimen.h"

#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "ui/MIDIPalette.h"

namespace torvane {

SettingsSpecimen::SettingsSpecimen() {
    root_ = std::make_unique<MIDIContentRootView>(
        RootServices{std::make_shared<InMemoryUserDefaults>(), std::make_shared<MemoryMidiService>(), MidiBackend::none});
    auto& engine = root_->engine();
    engine.advancedPitchBendMeterScalingEnabled = true;
    auto guitar = *engine.guitarMode;
    guitar.isEnabled = true;
    guitar.highestStringChannel = 3;
    engine.guitarMode = guitar;
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    const auto make = [&] {
        return std::make_unique<SettingsPopoverContent>(
            SettingsPopoverContent::Services{engine, chooser_, [](const std::string&, const std::string&) {},
                                             [](const std::string&) {}, &root_->content().startup(), "support@example.org",
                                             "example.org"},
            metrics);
    };
    top_ = make();
    end_ = make();
    top_->setTopLeftPosition(16, 16);
    end_->setTopLeftPosition(top_->getRight() + 16, 16);
    end_->viewport().setViewPosition(0, 100000);
    addAndMakeVisible(*top_);
    addAndMakeVisible(*end_);
    setSize(end_->getRight() + 16, std::max(top_->getBottom(), end_->getBottom()) + 16);
}

SettingsSpecimen::~SettingsSpecimen() {
    top_.reset();
    end_.reset();
    root_.reset();
}

void SettingsSpecimen::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane
