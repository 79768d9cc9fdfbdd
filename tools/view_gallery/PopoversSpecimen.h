#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/shell/MIDIContentRootView.h"
#include "app/toolbar/SelectorPopover.h"
#include "platform/midi/memory/MemoryMidiService.h"

namespace torvane {

// The three selector popovers side by side on an engine over the in-memory MIDI service: the input
// popover with an offline source and the saved source unplugged, the clock popover with its
// disabled row, and the panic targets without outputs; then a long input list centred on its
// selection.
class PopoversSpecimen final : public juce::Component {
public:
    PopoversSpecimen();
    ~PopoversSpecimen() override;
    void paint(juce::Graphics& g) override;

private:
    std::shared_ptr<MemoryMidiService> midi_;
    std::unique_ptr<MIDIContentRootView> root_;
    std::vector<std::unique_ptr<SelectorPopoverContent>> contents_;
};

} // namespace torvane
