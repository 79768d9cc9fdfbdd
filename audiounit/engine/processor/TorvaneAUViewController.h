#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

#include "platform/reactive/Subscription.h"

namespace torvane {

class AUv3MonitorStore;
class TorvaneAUAudioUnit;

// The fixed inputs of the monitor's root view, in points.
struct AUv3MonitorViewMetrics {
    float panelCornerRadius = 8;
    float fullStatusPillWidth = 168;
    float compactStatusPillWidth = 138;
    float inspectorSingleRowContentWidth = 440;
    float inspectorFullStatusContentWidth = 340;
    float matrixSingleRowContentWidth = 660;
};

// The plugin's editor: sized for its build, with the application font as the default font of
// everything inside it, showing the processor's monitor store. Until the monitor views exist it
// shows which build it is and the store's status.
class TorvaneAUViewController final : public juce::AudioProcessorEditor {
public:
    static constexpr AUv3MonitorViewMetrics rootViewMetrics{};
    static constexpr float defaultFontSize = 13.0f;

    explicit TorvaneAUViewController(TorvaneAUAudioUnit& unit);
    ~TorvaneAUViewController() override;

    void paint(juce::Graphics& g) override;

private:
    AUv3MonitorStore& store_;
    juce::LookAndFeel_V4 lookAndFeel_;
    juce::String title_;
    juce::String detail_;
    std::string statusText_;
    Subscription storeChanges_;
};

} // namespace torvane
