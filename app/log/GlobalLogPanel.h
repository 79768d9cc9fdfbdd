#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/log/GlobalLogPanelModel.h"
#include "platform/reactive/Subscription.h"
#include "ui/KeylessViewport.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {

// The stream log beside the channels: a header with the event count and the newest messages,
// newest first, painted by one list component in a scrolling view (only the visible rows are
// drawn). A system-exclusive row opens on a click to its full bytes; a row's text and an open
// row's bytes can be selected with the mouse and copied, and a row's context menu copies the
// selection or the whole text. Each source label is a static text "Source <name>" to
// accessibility. It follows the store's publications (at most every 80 ms). Main thread only.
class GlobalLogPanel final : public juce::Component {
public:
    explicit GlobalLogPanel(GlobalMIDIStreamStore& store);
    ~GlobalLogPanel() override;

    void setOptions(MIDIDisplayMode mode, PitchBendDisplayRange range, bool showsSourceLabels, const ResponsiveMetrics& metrics);

    const GlobalLogPanelModel& model() const { return model_; }
    const std::set<Uuid>& expandedSysExIDs() const { return expanded_; }
    void toggleSysEx(const Uuid& id);
    juce::Viewport& viewport() { return viewport_; }
    // The text selected in a row, empty without a selection.
    std::string selectedText() const;
    // How many system-exclusive rows have their lines measured (the shown ones at most).
    std::size_t measuredSysExRows() const;

    // Called once a row's context menu has gone, whatever was chosen: clicking its item gave the
    // menu's window the keyboard, and with that window gone it may have fallen to no window.
    std::function<void()> onMenuClosed;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    class List;

    void rebuild();
    void layOutList();
    juce::Rectangle<float> titleArea() const;
    // The count's capsule beside the title.
    juce::Rectangle<float> countCapsule(std::size_t count) const;

    GlobalMIDIStreamStore& store_;
    Subscription subscription_;
    MIDIDisplayMode mode_ = MIDIDisplayMode::humanReadable;
    PitchBendDisplayRange range_ = PitchBendDisplayRange::semitones2;
    bool showsSourceLabels_ = false;
    ResponsiveMetrics metrics_;
    juce::Image backdrop_;  // the background's gradient at the panel's size, drawn once and copied
    GlobalLogPanelModel model_;
    std::set<Uuid> expanded_;
    KeylessViewport viewport_;
    std::unique_ptr<List> list_;
};

} // namespace torvane
