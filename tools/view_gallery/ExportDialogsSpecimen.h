#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace torvane {

// The text export's save dialog as it opens, in a folder holding two earlier exports, and the
// question it asks before replacing one of them.
class ExportDialogsSpecimen final : public juce::Component {
public:
    ExportDialogsSpecimen();
    void paint(juce::Graphics& g) override;

private:
    std::vector<std::pair<juce::Point<int>, juce::Image>> windows_;
};

} // namespace torvane
