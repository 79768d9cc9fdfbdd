#include "tools/view_gallery/PluginSheetsSpecimen.h"

#include "audiounit/views/sheets/SettingsPage.h"

namespace torvane {
namespace {

SettingsPage& settingsPage(AUv3MonitorView& view) {
    view.setActiveSheet(AUv3MonitorView::SheetDestination::settings);
    return dynamic_cast<SettingsPage&>(view.sheet()->currentPage());
}

} // namespace

PluginEditorSpecimen::Setup showSettings(int scroll) {
    return [scroll](AUv3MonitorView& view, AUv3MonitorStore&) {
        settingsPage(view);
        view.sheet()->viewport().setViewPosition(0, scroll);
    };
}

void showWatchedPicker(AUv3MonitorView& view, AUv3MonitorStore&) {
    auto& page = settingsPage(view);
    auto& editor = page.watchedControllers();
    editor.tapAt(editor.slotArea(0).getCentre());
    view.sheet()->viewport().setViewPosition(0, editor.getY() + static_cast<int>(editor.slotArea(0).getY()) - 40);
}

void showChannelNames(AUv3MonitorView& view, AUv3MonitorStore& store) {
    auto settings = store.monitorSettings();
    settings.channelLabels = {{1, "Bass"}, {10, "Drums"}};
    store.updateMonitorSettings(settings);
    settingsPage(view).openChannelNames();
}

PluginEditorSpecimen::Setup showVisibleChannels(bool large) {
    return [large](AUv3MonitorView& view, AUv3MonitorStore& store) {
        auto settings = store.monitorSettings();
        settings.visibleChannels = {2, 5, 9};
        store.updateMonitorSettings(settings);
        view.setActiveSheet(AUv3MonitorView::SheetDestination::visibleChannels);
        if (large) view.sheet()->setDetent(SheetHost::Detent::large);
    };
}

} // namespace torvane
