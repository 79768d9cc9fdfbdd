#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audiounit/engine/AUv3HostMIDIEventBridge.h"
#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/engine/AUv3MonitorUnit.h"
#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/engine/AUv3SavedState.h"
#include "audiounit/engine/RenderCore.h"
#include "ui/MessageThreadScheduler.h"

namespace torvane {

// The plugin: stereo in, stereo out, audio passed through untouched, MIDI in and out. Every host
// MIDI message of up to three bytes goes out unchanged at its own sample position and, stamped
// with its wall-clock time, into the host-MIDI queue for the monitor. The render work itself is
// RenderCore's; this class adapts it to the host's buffers and keeps the saved state. It owns the
// monitor store, which drains the queue on the message thread from creation on, whether or not an
// editor is open.
class TorvaneAUAudioUnit final : public juce::AudioProcessor, public AUv3MonitorUnit {
public:
    explicit TorvaneAUAudioUnit(AUv3ProductVariant variant,
                                std::shared_ptr<AUv3HostMIDIEventBridge> bridge =
                                    std::make_shared<AUv3HostMIDIEventBridge>());
    ~TorvaneAUAudioUnit() override;

    const std::shared_ptr<AUv3HostMIDIEventBridge>& hostMIDIEventBridge() const { return bridge_; }
    // Message thread only.
    AUv3MonitorStore& monitorStore() { return store_; }
    // The message thread's scheduler the store drains on; the editor's timelines run on it too.
    MessageThreadScheduler& messageScheduler() { return scheduler_; }

    // AUv3MonitorUnit
    AUv3ProductVariant productVariant() const override { return variant_; }
    // The values saved with the host's project. The monitor store writes them directly and follows
    // the host's restores of them.
    AUv3SavedState& savedState() override { return savedState_; }
    // Message thread: asks for a panic through the MIDI output at the next render call.
    bool requestMIDIPanic() override;
    // Whether the message thread looks after the spare buffer now: from a panic's request until the
    // spare is ready again and no panic waits (an idle plugin sets no timer for it).
    bool refillsSpareMIDI() const { return spareMIDIRefill_.isActive(); }

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void reset() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;
    void processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    // The preset and the document state are the same JSON object.
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destination) override;
    void setCurrentProgramStateInformation(const void* data, int sizeInBytes) override;

private:
    // Message thread, after the user changed what the host saves: tells the host once, at the
    // message thread's next turn, so that it marks its project modified; the changes of one turn
    // (a sheet's pages committing as it closes) are one notice.
    void tellHostOfChangedState();
    // Message thread: gives the spare buffer its storage again once the render thread has used it.
    void refillSpareMIDI();

    // Room for the panic sequences plus a generous host block, so rebuilding never allocates.
    static constexpr int rebuiltMIDICapacityBytes = 64 * 1024;

    const AUv3ProductVariant variant_;
    // Outlives the saved state, whose restore listeners post to it, and the store.
    MessageThreadScheduler scheduler_;
    std::shared_ptr<AUv3HostMIDIEventBridge> bridge_;
    RenderCore renderCore_;
    AUv3SavedState savedState_;
    AUv3MonitorStore store_;
    juce::MidiBuffer rebuiltMIDI_;
    // Handed to the host in place of its own buffer when a rebuilt block outgrows that buffer's
    // storage; the render thread takes it only while it is ready, the message thread makes it ready
    // again (refills its storage) after it was used.
    juce::MidiBuffer spareMIDI_;
    std::atomic<bool> spareMIDIReady_{false};
    std::mutex spareRefillMutex_;  // never taken on the render thread
    ScopedTask spareMIDIRefill_;
    int spareMIDISettledChecks_ = 0;
    ScopedTask hostStateNotice_;
    // The render timeline: samples rendered since creation, the start of the next buffer.
    std::int64_t renderedSamples_ = 0;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TorvaneAUAudioUnit)
};

} // namespace torvane
