#pragma once

#include <optional>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/views/AUv3MonitorView.h"
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"
#include "audiounit/views/sheets/ChannelNameSettingsEditor.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/WallClock.h"

namespace torvane::testing {

// The editor's view in this process for a fresh store of a build, at a hosted editor's size: what
// the editor paints, and where its controls are.
struct LocalEditorView {
    LocalEditorView(AUv3ProductVariant variant, juce::Rectangle<int> bounds) : store(variant, scheduler, clock) {
        view.setBounds(bounds);
    }
    juce::Point<int> centreOf(juce::Component& part) { return view.getLocalArea(&part, part.getLocalBounds()).getCentre(); }

    // Where a user clicks to name channel 1: the settings button, the settings sheet's channel-names
    // row, the first name field and the sheet's "Done". Leaves the view on the channel-names page.
    struct ChannelNamePlaces {
        juce::Point<int> settings, namesRow, field, done;
    };
    std::optional<ChannelNamePlaces> channelNamePlaces() {
        auto* settingsButton = view.control("Open settings");
        if (settingsButton == nullptr) return std::nullopt;
        ChannelNamePlaces places;
        places.settings = centreOf(*settingsButton);
        view.setActiveSheet(AUv3MonitorView::SheetDestination::settings);
        auto& settingsPage = dynamic_cast<AUv3MonitorSettingsView&>(view.sheet()->currentPage());
        places.namesRow = view.getLocalArea(&settingsPage, settingsPage.channelNamesRowArea()).getCentre().toInt();
        settingsPage.openChannelNames();
        auto& namesPage = dynamic_cast<ChannelNameSettingsEditor&>(view.sheet()->currentPage());
        places.field = centreOf(namesPage.row(1).field());
        places.done = view.getLocalArea(view.sheet(), view.sheet()->doneArea()).getCentre().toInt();
        return places;
    }

    ManualScheduler scheduler;
    ManualWallClock clock;
    AUv3MonitorStore store;
    AUv3MonitorView view{{store, scheduler, {}}};
};

} // namespace torvane::testing
