#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>

#include "audiounit/processor/HostKeyboardFocus.h"
#include "audiounit/views/AUv3MonitorView.h"
#include "ui/HoverTooltips.h"

namespace torvane {

class TorvaneAUAudioUnit;

// The plugin's editor: the monitor's root view over its whole area, sized for its build but never
// larger than the screen it opens on, resizable by the host down to 260 × 320; the application font
// is the default font of everything inside it.
class TorvaneAUViewController final : public juce::AudioProcessorEditor {
public:
    static constexpr AUv3MonitorViewMetrics rootViewMetrics{};
    static constexpr float defaultFontSize = 13.0f;
    static constexpr int minimumWidth = 260;
    static constexpr int minimumHeight = 320;

    explicit TorvaneAUViewController(TorvaneAUAudioUnit& unit);
    ~TorvaneAUViewController() override;

    AUv3MonitorView& rootView() { return *view_; }
    void resized() override;

    // A frame driven by the host's idle call (LV2 on Linux, where JUCE dispatches its messages only
    // in those calls): the plugin's message-thread tasks that are due run, the view follows the store,
    // and every window of the plugin (the editor's, a menu JUCE opens for a text field) paints what
    // it was asked to repaint. The windows' own frame timers are off
    // there (takeWindowFramesFromTheHost); from the first such frame until the editor closes, the
    // tasks wait for these frames instead of setting a timer.
    void hostFrame();
    // How many host frames the editor took.
    std::uint64_t hostFrames() const { return hostFrames_; }

private:
    TorvaneAUAudioUnit& unit_;
    std::uint64_t hostFrames_ = 0;
    juce::LookAndFeel_V4 lookAndFeel_;
    std::unique_ptr<AUv3MonitorView> view_;
    // JUCE's default delay before a tip shows.
    HoverTooltips tooltips_{700, this};
    HostKeyboardFocus keyboard_{*this};
};

// The LV2 wrapper's calls (cmake/TorvanePluginMessageThread.cmake): before it opens an editor, whose
// window then takes its frames from the host; at the start of each of the host's idle calls; after
// each, with the window that holds the editor.
void lv2EditorOpens();
void lv2EditorIdleBegins();
void lv2EditorIdle(juce::Component& window);

} // namespace torvane
