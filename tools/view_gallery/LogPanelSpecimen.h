#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/log/GlobalLogPanel.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {

// The stream log at 380×780: empty, and full with source labels and an open 300-byte
// system-exclusive message; and at 300×780 without source labels, with system-exclusive previews
// on two lines, an open message and a selected row text.
class LogPanelSpecimen final : public juce::Component {
public:
    LogPanelSpecimen();
    ~LogPanelSpecimen() override;

private:
    ManualScheduler scheduler_;
    std::shared_ptr<GlobalMIDIStreamStore> empty_;
    std::shared_ptr<GlobalMIDIStreamStore> full_;
    std::shared_ptr<GlobalMIDIStreamStore> narrow_;
    std::unique_ptr<GlobalLogPanel> emptyPanel_;
    std::unique_ptr<GlobalLogPanel> fullPanel_;
    std::unique_ptr<GlobalLogPanel> narrowPanel_;
};

} // namespace torvane
