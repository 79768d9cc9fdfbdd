#include "audiounit/processor/TorvaneAUAudioUnit.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "audiounit/processor/HostMIDIBuffer.h"
#include "audiounit/processor/TorvaneAUViewController.h"

namespace torvane {

TorvaneAUAudioUnit::TorvaneAUAudioUnit(AUv3ProductVariant variant, std::shared_ptr<AUv3HostMIDIEventBridge> bridge)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      variant_(variant), bridge_(std::move(bridge)), renderCore_(*bridge_), savedState_(variant),
      store_(variant, scheduler_, SystemWallClock::shared()) {
    rebuiltMIDI_.ensureSize(rebuiltMIDICapacityBytes);
    refillSpareMIDI();
    // Only the store's writes of the user's changes come here; the host's restores do not.
    savedState_.setWriteListener([this] { tellHostOfChangedState(); });
    store_.connect(*this);
    store_.startDraining(bridge_);
}

TorvaneAUAudioUnit::~TorvaneAUAudioUnit() {
    // A host may destroy the plugin on any thread while the message thread runs its timers (the
    // store's drain, the spare buffer's refill). They are stopped while the message thread is held
    // between two messages, so that none is running or starts again; a message thread that does
    // not answer within half a second (one the host drives and no longer pumps) runs none anyway.
    const auto stopTimers = [this] {
        spareMIDIRefill_.cancel();
        hostStateNotice_.cancel();
        store_.stopDraining();
    };
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->isThisTheMessageThread()) {
        stopTimers();
        return;
    }
    const juce::MessageManager::Lock messageThread;
    std::mutex waiting;
    std::condition_variable answered;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(waiting);
        if (!answered.wait_for(lock, std::chrono::milliseconds(500), [&] { return done; })) messageThread.abort();
    });
    const bool held = messageThread.tryEnter();
    {
        const std::lock_guard lock(waiting);
        done = true;
    }
    answered.notify_one();
    watchdog.join();
    stopTimers();
    if (held) messageThread.exit();
}

const juce::String TorvaneAUAudioUnit::getName() const {
    const auto name = traits(variant_).productName;
    return juce::String(name.data(), name.size());
}

void TorvaneAUAudioUnit::prepareToPlay(double, int) {
    rebuiltMIDI_.ensureSize(rebuiltMIDICapacityBytes);
    refillSpareMIDI();
    renderCore_.requestFreshAnchor();
}

void TorvaneAUAudioUnit::reset() {
    renderCore_.requestFreshAnchor();
}

bool TorvaneAUAudioUnit::requestMIDIPanic() {
    const bool asked = renderCore_.requestPanic();
    // Only a panic uses the spare buffer: it is looked after from now until it is ready again and no
    // panic waits, twice in a row (the render thread may be between taking a panic and using the
    // spare the first time).
    spareMIDISettledChecks_ = 0;
    if (!spareMIDIRefill_.isActive()) {
        spareMIDIRefill_ = scheduler_.repeatEvery(std::chrono::milliseconds(100), [this] {
            refillSpareMIDI();
            const bool settled = spareMIDIReady_.load(std::memory_order_acquire) && renderCore_.pendingPanicRequests() == 0;
            spareMIDISettledChecks_ = settled ? spareMIDISettledChecks_ + 1 : 0;
            if (spareMIDISettledChecks_ >= 2) spareMIDIRefill_.cancel();
        });
    }
    return asked;
}

void TorvaneAUAudioUnit::tellHostOfChangedState() {
    if (hostStateNotice_.isActive()) return;
    // The VST3 wrapper marks its component dirty for the host; the LV2 wrapper sends
    // state:StateChanged from its next run call.
    hostStateNotice_ = scheduler_.postAfter(Duration::zero(), [this] {
        updateHostDisplay(ChangeDetails().withNonParameterStateChanged(true));
    });
}

void TorvaneAUAudioUnit::refillSpareMIDI() {
    // The message thread's timer and a host's prepareToPlay may both get here.
    const std::lock_guard lock(spareRefillMutex_);
    if (spareMIDIReady_.load(std::memory_order_acquire)) return;
    spareMIDI_.clear();
    spareMIDI_.ensureSize(rebuiltMIDICapacityBytes);
    spareMIDIReady_.store(true, std::memory_order_release);
}

bool TorvaneAUAudioUnit::isBusesLayoutSupported(const BusesLayout& layouts) const {
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo() &&
           layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void TorvaneAUAudioUnit::processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) {
    // The input is already in the buffer, which is also the output; only outputs without an input
    // (a host that disabled the input bus) are silenced.
    const int frames = audio.getNumSamples();
    for (int channel = getTotalNumInputChannels(); channel < audio.getNumChannels(); ++channel) {
        audio.clear(channel, 0, frames);
    }

    const RenderBlock block{renderedSamples_, frames, getSampleRate()};
    renderedSamples_ += frames;

    // Panic messages may need more room than the host reserved in its buffer, and growing that here
    // would allocate: a block with a panic goes out in the spare buffer, swapped for the host's.
    // While the spare is not ready again, the panic waits for the next render call.
    int panicRequests = renderCore_.takePendingPanicRequests();
    if (panicRequests > 0 && !spareMIDIReady_.load(std::memory_order_acquire)) {
        renderCore_.returnPanicRequests(panicRequests);
        panicRequests = 0;
    }
    if (panicRequests == 0 && !holdsMessagesLeftOut(midi)) {
        InPlaceMIDIOutput output;
        renderCore_.render(block, 0, HostMIDIBufferEvents(midi), output);
        return;
    }
    rebuiltMIDI_.clear();
    RebuiltMIDIOutput output{rebuiltMIDI_};
    renderCore_.render(block, panicRequests, HostMIDIBufferEvents(midi), output);
    if (panicRequests > 0) {
        midi.swapWith(rebuiltMIDI_);
        rebuiltMIDI_.swapWith(spareMIDI_);
        spareMIDIReady_.store(false, std::memory_order_release);
        return;
    }
    // Leaving messages out only shrinks a block: it fits back into the host's buffer.
    midi.clear();
    midi.addEvents(rebuiltMIDI_, 0, -1, 0);
}

juce::AudioProcessorEditor* TorvaneAUAudioUnit::createEditor() {
    return new TorvaneAUViewController(*this);
}

void TorvaneAUAudioUnit::getStateInformation(juce::MemoryBlock& destination) {
    const std::string state = savedState_.save();
    destination.replaceAll(state.data(), state.size());
}

void TorvaneAUAudioUnit::setStateInformation(const void* data, int sizeInBytes) {
    const auto size = data != nullptr && sizeInBytes > 0 ? static_cast<std::size_t>(sizeInBytes) : 0;
    savedState_.restore(std::string_view(static_cast<const char*>(data), size));
}

void TorvaneAUAudioUnit::getCurrentProgramStateInformation(juce::MemoryBlock& destination) {
    getStateInformation(destination);
}

void TorvaneAUAudioUnit::setCurrentProgramStateInformation(const void* data, int sizeInBytes) {
    setStateInformation(data, sizeInBytes);
}

} // namespace torvane
