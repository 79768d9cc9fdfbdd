#pragma once

#include "tools/view_gallery/PluginPanelsSpecimen.h"

// The plugin editor with one of its sheets shown, for the gallery.
namespace torvane {

// The settings sheet, scrolled down by `scroll` points (as far as it goes).
PluginEditorSpecimen::Setup showSettings(int scroll);
// The settings sheet with the first slot's picker open and scrolled into view.
void showWatchedPicker(AUv3MonitorView& view, InspectorStoreRig& rig);
// The same half-way through the picker's slide.
void showWatchedPickerSliding(AUv3MonitorView& view, InspectorStoreRig& rig);
// The channel-names page with two names.
void showChannelNames(AUv3MonitorView& view, InspectorStoreRig& rig);
// The visible-channel sheet, medium height (large for the sixteen-channel build).
PluginEditorSpecimen::Setup showVisibleChannels(bool large);

} // namespace torvane
