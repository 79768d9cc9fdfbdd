#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace torvane {

class TorvaneAUAudioUnit;

// The plugin's view until the monitor panels exist: its variant's size and which build it is.
class TorvanePlainEditor final : public juce::AudioProcessorEditor {
public:
    explicit TorvanePlainEditor(TorvaneAUAudioUnit& unit);
    void paint(juce::Graphics& g) override;

private:
    juce::String title_;
    juce::String detail_;
};

} // namespace torvane
