#pragma once

#include <memory>
#include <vector>

#include "audiounit/views/layout/SettingsSheetModel.h"
#include "audiounit/views/sheets/ChannelNameSettingsNavigationRow.h"
#include "audiounit/views/sheets/SettingsBinding.h"
#include "audiounit/views/sheets/SheetHost.h"
#include "audiounit/views/sheets/WatchedControllerSettingsEditor.h"
#include "ui/AccessiblePiece.h"

namespace torvane {

// "Settings": the event filters, the channel-names row (which pushes the channel-names page), the
// watched-controller editor and the pitch-bend section. Painted; every control writes one whole
// settings value through the binding. The toggle rows and range chips are there for assistive
// technology as light pieces over what is painted.
class AUv3MonitorSettingsView final : public SheetPage {
public:
    // The scheduler times the picker's slide (none: at once).
    explicit AUv3MonitorSettingsView(SettingsBinding settings, Scheduler* scheduler = nullptr);

    std::string title() const override { return "Settings"; }
    float contentHeight(float width) override;
    void refresh() override;

    const settings_sheet::PageModel& model() const { return model_; }
    WatchedControllerSettingsEditor& watchedControllers() { return watched_; }
    juce::Rectangle<float> toggleArea(settings_sheet::Toggle toggle) const;
    juce::Rectangle<float> chipArea(settings_sheet::RangeField field, std::size_t chip) const;
    ChannelNameSettingsNavigationRow& channelNamesRow() { return channelNamesRow_; }
    juce::Rectangle<float> channelNamesRowArea() const { return channelNamesRow_.getBounds().toFloat(); }
    void openChannelNames();
    // What a click at the point does.
    void tapAt(juce::Point<float> point);

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    struct ToggleSpot {
        settings_sheet::Toggle toggle;
        juce::Rectangle<float> area;
    };
    struct BlockSpot {
        settings_sheet::RangeField field;
        juce::Rectangle<float> area;
        std::vector<juce::Rectangle<float>> chips;
    };

    void paintToggle(juce::Graphics& g, const settings_sheet::ToggleRow& row, juce::Rectangle<float> area) const;
    void paintBlock(juce::Graphics& g, const settings_sheet::RangeBlock& block, const BlockSpot& spot) const;
    BlockSpot blockSpot(settings_sheet::RangeField field, float x, float y, float width) const;
    const settings_sheet::ToggleRow& toggleRow(settings_sheet::Toggle toggle) const;
    const settings_sheet::RangeBlock& rangeBlock(settings_sheet::RangeField field) const;
    void describePieces();
    void placePieces();

    SettingsBinding settings_;
    settings_sheet::PageModel model_;
    WatchedControllerSettingsEditor watched_;
    ChannelNameSettingsNavigationRow channelNamesRow_;
    std::vector<std::pair<std::string, juce::Rectangle<float>>> headers_;
    juce::Rectangle<float> filterNote_;
    float noteWidth_ = -1.0f;
    float noteHeight_ = 0.0f;
    std::vector<ToggleSpot> toggles_;
    std::vector<BlockSpot> blocks_;
    // One piece per toggle (in the order of settings_sheet::Toggle) and per chip of each block.
    std::vector<std::unique_ptr<AccessiblePiece>> togglePieces_;
    std::vector<std::unique_ptr<AccessiblePiece>> sourceChipPieces_, meterChipPieces_;
};

} // namespace torvane
