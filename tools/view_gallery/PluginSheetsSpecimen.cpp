/*
 * Supplies setup steps for PluginEditorSpecimen that open a sheet on the finished editor and bring
 * it to the state to be pictured. Functions that need a parameter return a lambda that captures
 * it; the others match the setup signature themselves. Store settings are written before the sheet
 * that shows them opens.
 */
#include "tools/view_gallery/PluginSheetsSpecimen.h"

#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"

namespace torvane {
namespace {

AUv3MonitorSettingsView& settingsPage(AUv3MonitorView& view) {
    view.setActiveSheet(AUv3MonitorView::SheetDestination::settings);
    // The sheet must be set first, since this reads its current page; a page of another type makes
    // the reference cast throw std::bad_cast.
    return dynamic_cast<AUv3MonitorSettingsView&>(view.sheet()->currentPage());
}

} // namespace

PluginEditorSpecimen::Setup showSettings(int scroll) {
    return [scroll](AUv3MonitorView& view, InspectorStoreRig&) {
        settingsPage(view);
        view.sheet()->viewport().setViewPosition(0, scroll);
    };
}

namespace {

void openFirstPicker(AUv3MonitorView& view, InspectorStoreRig& rig, double seconds) {
    auto& editor = settingsPage(view).watchedControllers();
    editor.tapAt(editor.slotArea(0).getCentre());
    // The wait decides how far the picker's slide has come when the picture is taken.
    rig.wait(seconds);
    // Leaves 40 points of the page visible above the first slot.
    view.sheet()->viewport().setViewPosition(0, editor.getY() + static_cast<int>(editor.slotArea(0).getY()) - 40);
}

} // namespace

void showWatchedPicker(AUv3MonitorView& view, InspectorStoreRig& rig) {
    // The extra 0.05 seconds carries the rig's time past the end of the slide.
    openFirstPicker(view, rig, WatchedControllerSettingsEditor::transitionSeconds + 0.05);
}

void showWatchedPickerSliding(AUv3MonitorView& view, InspectorStoreRig& rig) {
    openFirstPicker(view, rig, WatchedControllerSettingsEditor::transitionSeconds / 2.0);
}

void showChannelNames(AUv3MonitorView& view, InspectorStoreRig& rig) {
    auto settings = rig.store().monitorSettings();
    settings.channelLabels = {{1, "Bass"}, {10, "Drums"}};
    rig.store().updateMonitorSettings(settings);
    settingsPage(view).openChannelNames();
}

PluginEditorSpecimen::Setup showVisibleChannels(bool large) {
    return [large](AUv3MonitorView& view, InspectorStoreRig& rig) {
        auto settings = rig.store().monitorSettings();
        settings.visibleChannels = {2, 5, 9};
        rig.store().updateMonitorSettings(settings);
        view.setActiveSheet(AUv3MonitorView::SheetDestination::visibleChannels);
        if (large) view.sheet()->setDetent(SheetHost::Detent::large);
    };
}

} // namespace torvane
