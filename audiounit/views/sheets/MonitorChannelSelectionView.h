#pragma once

#include <array>
#include <memory>

#include "audiounit/views/layout/VisibleChannelSelection.h"
#include "audiounit/views/sheets/SheetHost.h"
#include "ui/AccessiblePiece.h"

namespace torvane {

// "Visible Channels": the channel grid and the quick sets, painted, over the page's binding. Each
// channel button and quick set is there for assistive technology as a light piece over it.
class MonitorChannelSelectionView final : public SheetPage {
public:
    MonitorChannelSelectionView(visible_channels::SelectionBinding binding, bool usesAscendingChannelOrder);

    std::string title() const override { return "Visible Channels"; }
    float contentHeight(float width) override;
    void refresh() override;

    const visible_channels::PageModel& model() const { return model_; }
    juce::Rectangle<float> channelButtonArea(std::int64_t channel) const { return buttons_[static_cast<std::size_t>(channel - 1)]; }
    juce::Rectangle<float> quickSetArea(std::size_t index) const { return quickSets_[index]; }

    // What a click at the point does.
    void tapAt(juce::Point<float> point);

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void describePieces();

    visible_channels::SelectionBinding binding_;
    bool ascending_;
    visible_channels::PageModel model_;
    juce::Rectangle<float> channelsTitle_, channelsCard_, help_, note_, quickTitle_, quickCard_;
    std::array<juce::Rectangle<float>, 16> buttons_;
    std::vector<juce::Rectangle<float>> quickSets_;
    std::array<std::unique_ptr<AccessiblePiece>, 16> channelPieces_;
    std::vector<std::unique_ptr<AccessiblePiece>> quickSetPieces_;
};

} // namespace torvane
