/*
 * Holds the table of named view states and turns it into PNG files. Each entry pairs a base name
 * with a factory, so building the table creates no component; writeGallery calls the factories one
 * after another, renders what each returns at the requested scale and saves it under the entry's
 * name. The list is rebuilt on each call of galleryEntries, and nothing is kept between calls.
 * Because the factories make juce::Component objects, JUCE's GUI must be initialised before
 * writeGallery runs.
 */
#include "tools/view_gallery/ViewGallery.h"

#include "tools/view_gallery/ChannelBoxesSpecimen.h"
#include "tools/view_gallery/ChannelGridSpecimen.h"
#include "tools/view_gallery/ChannelLabelsSpecimen.h"
#include "tools/view_gallery/ChannelSelectorStripSpecimen.h"
#include "tools/view_gallery/ChannelStackRowsSpecimen.h"
#include "tools/view_gallery/ComponentSnapshot.h"
#include "tools/view_gallery/DashboardRowsSpecimen.h"
#include "tools/view_gallery/ExportDialogsSpecimen.h"
#include "tools/view_gallery/LogPanelSpecimen.h"
#include "tools/view_gallery/MainViewSpecimen.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"
#include "tools/view_gallery/PluginSheetsSpecimen.h"
#include "tools/view_gallery/PopoversSpecimen.h"
#include "tools/view_gallery/SettingsSpecimen.h"
#include "tools/view_gallery/SymbolsSpecimen.h"
#include "tools/view_gallery/ToolbarSpecimen.h"
#include "tools/view_gallery/TypographySpecimen.h"

namespace torvane {

// A new view state needs only one more entry here. Its name must differ from the others, since it
// becomes the file name and a later entry with the same name would aim at the same file. The order
// is the order in which images are written and listed. main calls this once for the number it
// expects and writeGallery calls it again, so the length must not vary between calls.
std::vector<GalleryEntry> galleryEntries() {
    // The factories capture nothing, so the entries can be copied, as building a vector from a
    // braced list requires, and can be called after this function returns. Fixture sizes and
    // options are plain arguments in each factory: channel-grid-strips and
    // channel-grid-strips-scrolling, for instance, build the same kind with the same last argument
    // of 16 and differ in 2204 by 560 against 1200 by 300. showSettings(0) and
    // showVisibleChannels(true) are calls made when the factory runs, and their results go to the
    // specimen; showWatchedPicker is handed over by name without a call.
    return {
        {"typography", [] { return std::make_unique<TypographySpecimen>(); }},
        {"dashboard-rows", [] { return std::make_unique<DashboardRowsSpecimen>(); }},
        {"channel-selector-strips", [] { return std::make_unique<ChannelSelectorStripSpecimen>(); }},
        {"symbols", [] { return std::make_unique<SymbolsSpecimen>(); }},
        {"channel-boxes", [] { return std::make_unique<ChannelBoxesSpecimen>(); }},
        {"channel-labels", [] { return std::make_unique<ChannelLabelsSpecimen>(); }},
        {"channel-stack-rows", [] { return std::make_unique<ChannelStackRowsSpecimen>(); }},
        {"channel-grid-strips", [] { return std::make_unique<ChannelGridSpecimen>(ChannelGridSpecimen::Kind::strips, 2204, 560, 16); }},
        {"channel-grid-strips-scrolling", [] { return std::make_unique<ChannelGridSpecimen>(ChannelGridSpecimen::Kind::strips, 1200, 300, 16); }},
        {"channel-grid-stack", [] { return std::make_unique<ChannelGridSpecimen>(ChannelGridSpecimen::Kind::stack, 1273, 600, 16); }},
        {"toolbar-parts", [] { return std::make_unique<ToolbarSpecimen>(); }},
        {"selector-popovers", [] { return std::make_unique<PopoversSpecimen>(); }},
        {"log-panel", [] { return std::make_unique<LogPanelSpecimen>(); }},
        {"settings-popover", [] { return std::make_unique<SettingsSpecimen>(); }},
        {"setup-dialogs", [] { return std::make_unique<SetupDialogsSpecimen>(); }},
        {"export-dialogs", [] { return std::make_unique<ExportDialogsSpecimen>(); }},
        {"main-view-grid", [] { return std::make_unique<MainViewSpecimen>(MainViewSpecimen::Kind::grid); }},
        {"main-view-stack", [] { return std::make_unique<MainViewSpecimen>(MainViewSpecimen::Kind::stack); }},
        {"main-view-inspector", [] { return std::make_unique<MainViewSpecimen>(MainViewSpecimen::Kind::inspector); }},
        // The two-row toolbar where its rows need more than the inspector column: a large window
        // (every scale up) and the layout's minimum with the log.
        {"main-view-inspector-large", [] { return std::make_unique<MainViewSpecimen>(MainViewSpecimen::Kind::inspector, juce::Point<int>(1900, 1250)); }},
        {"main-view-inspector-minimum", [] { return std::make_unique<MainViewSpecimen>(MainViewSpecimen::Kind::inspector, juce::Point<int>(636, 665)); }},
        {"main-view-grid-minimum", [] { return std::make_unique<MainViewSpecimen>(MainViewSpecimen::Kind::grid, juce::Point<int>(1040, 560)); }},
        // The matrix builds' panel: x8 (900 wide) and x16 (2192 wide, 16 columns of 120) at their editors' sizes.
        {"plugin-matrix-x8", [] { return std::make_unique<MultiChannelPanelSpecimen>(8, MultiChannelMonitorLayout::horizontal, 900, 640, false); }},
        {"plugin-matrix-x16", [] { return std::make_unique<MultiChannelPanelSpecimen>(16, MultiChannelMonitorLayout::horizontal, 2192, 640, true); }},
        {"plugin-matrix-x8-vertical", [] { return std::make_unique<MultiChannelPanelSpecimen>(8, MultiChannelMonitorLayout::vertical, 900, 640, false); }},
        {"plugin-matrix-x16-vertical", [] { return std::make_unique<MultiChannelPanelSpecimen>(16, MultiChannelMonitorLayout::vertical, 2192, 640, true); }},
        {"plugin-matrix-x8-narrow", [] { return std::make_unique<MultiChannelPanelSpecimen>(8, MultiChannelMonitorLayout::horizontal, 560, 640, false); }},
        {"plugin-inspector-idle", [] { return std::make_unique<InspectorPanelSpecimen>(InspectorPanelSpecimen::Kind::idle); }},
        {"plugin-inspector-fresh-held", [] { return std::make_unique<InspectorPanelSpecimen>(InspectorPanelSpecimen::Kind::freshHeld); }},
        {"plugin-inspector-paused", [] { return std::make_unique<InspectorPanelSpecimen>(InspectorPanelSpecimen::Kind::paused); }},
        {"plugin-inspector-all-channels", [] { return std::make_unique<InspectorPanelSpecimen>(InspectorPanelSpecimen::Kind::allChannels); }},
        {"plugin-inspector-editor-form", [] { return std::make_unique<InspectorPanelSpecimen>(InspectorPanelSpecimen::Kind::editorForm); }},
        {"plugin-editor-x1", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::inspector, 400, 640); }},
        {"plugin-editor-x8", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760); }},
        {"plugin-editor-x16", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix16, 2204, 760); }},
        {"plugin-editor-x8-narrow", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 420, 640); }},
        {"plugin-sheet-settings", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760, showSettings(0)); }},
        {"plugin-sheet-settings-end", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760, showSettings(100000)); }},
        {"plugin-sheet-settings-x1", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::inspector, 400, 640, showSettings(0)); }},
        {"plugin-sheet-watched-picker", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760, showWatchedPicker); }},
        {"plugin-sheet-watched-picker-sliding", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760, showWatchedPickerSliding); }},
        {"plugin-sheet-channel-names", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760, showChannelNames); }},
        {"plugin-sheet-visible-x8", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix, 920, 760, showVisibleChannels(false)); }},
        {"plugin-sheet-visible-x16", [] { return std::make_unique<PluginEditorSpecimen>(AUv3ProductVariant::matrix16, 2204, 760, showVisibleChannels(true)); }},
        {"channel-grid-empty", [] { return std::make_unique<ChannelGridSpecimen>(ChannelGridSpecimen::Kind::empty, 600, 300, 0); }},
    };
}

// Works through the table in order and keeps going after a failed write, so one image that cannot
// be written does not cost the rest. The result has no marker for a missing entry; the caller
// learns of a failure by comparing its length with that of galleryEntries.
std::vector<juce::File> writeGallery(const juce::File& folder, float scale) {
    std::vector<juce::File> written;
    // The temporary list lives until the loop ends, so the references into it stay valid.
    for (const GalleryEntry& entry : galleryEntries()) {
        // The component is destroyed at the end of each pass, so view states do not pile up in
        // memory. It is dereferenced below without a check, so a factory has to return an object.
        const auto component = entry.make();
        const juce::File file = folder.getChildFile(juce::String(entry.name) + ".png");
        if (writePNG(renderSnapshot(*component, scale), file)) {
            written.push_back(file);
        }
    }
    return written;
}

} // namespace torvane
