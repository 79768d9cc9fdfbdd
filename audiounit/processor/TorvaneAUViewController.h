#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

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

private:
    juce::LookAndFeel_V4 lookAndFeel_;
    std::unique_ptr<AUv3MonitorView> view_;
    // JUCE's default delay before a tip shows.
    HoverTooltips tooltips_{700, this};
};

} // namespace torvane
