/*
 * Runs the plug-in processor in each of its three variants through the calls a host makes:
 * prepare, render blocks, save and restore state, open an editor. Most blocks go through
 * process(), which feeds noise and timed MIDI to processBlock and returns the MIDI that comes out.
 * What a block queued for the monitor is read separately, either by drainQueue() or by the store
 * once the message loop runs. The sample position carries over from block to block within a test,
 * so the order and length of the calls decide the expected times.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "audiounit/engine/MIDIPanic.h"
#include "audiounit/processor/TorvaneAUAudioUnit.h"
#include "tests/plugins/MidiTestData.h"
#include "ui/AppTypography.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/RealtimeCounting.h"

namespace torvane {
namespace {

using testing::TimedMessage;

// Builds the expected result of a block: system exclusive messages reach neither the MIDI output
// nor the queue, while the rest keep their order. The list is taken by value, so the caller's
// input stays whole.
std::vector<TimedMessage> withoutSystemExclusive(std::vector<TimedMessage> messages) {
    std::erase_if(messages, testing::isSystemExclusive);
    return messages;
}

class ProcessorTest : public ::testing::TestWithParam<AUv3ProductVariant> {
protected:
    void SetUp() override {
        unit = std::make_unique<TorvaneAUAudioUnit>(GetParam());
        unit->setRateAndBufferSizeDetails(48000.0, 512);
        unit->prepareToPlay(48000.0, 512);
    }

    // Renders one block and moves the sample position on by its length, 512 frames unless given.
    // Each call also checks that the audio passes bit for bit, and the new noise seed keeps the
    // content of an earlier block from matching by accident.
    std::vector<TimedMessage> process(const std::vector<TimedMessage>& midiIn, int frames = 512) {
        juce::AudioBuffer<float> audio(2, frames);
        testing::fillWithNoise(audio, ++seed);
        // processBlock works in place, so the comparison needs a copy taken before the call.
        const juce::AudioBuffer<float> original(audio);
        juce::MidiBuffer midi = testing::bufferOf(midiIn);
        unit->processBlock(audio, midi);
        EXPECT_TRUE(testing::bitExact(audio, original));
        return testing::messagesOf(midi);
    }

    // The vector starts at the queue's full capacity, so one call can take all that is queued, and
    // is then cut to the number of records really dequeued.
    std::vector<ZKWHostMIDIQueuedEvent> drainQueue() {
        std::vector<ZKWHostMIDIQueuedEvent> records(ZKWHostMIDIEventQueueCapacity);
        records.resize(ZKWHostMIDIEventQueueDequeue(unit->hostMIDIEventBridge()->queue(), records.data(), records.size()));
        return records;
    }

    // Declared before the unit: members are destroyed in reverse order, so JUCE is still
    // initialised while the processor is torn down.
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<TorvaneAUAudioUnit> unit;
    int seed = 0;
};

TEST_P(ProcessorTest, DeclaresStereoBussesAndMIDI) {
    EXPECT_EQ(unit->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(unit->getMainBusNumOutputChannels(), 2);
    EXPECT_TRUE(unit->acceptsMidi());
    EXPECT_TRUE(unit->producesMidi());
    EXPECT_EQ(unit->getName().toStdString(), traits(GetParam()).productName);
    // Only the input bus becomes mono here. The output stays stereo, and such a mixed layout has
    // to be refused.
    auto mono = unit->getBusesLayout();
    mono.getChannelSet(true, 0) = juce::AudioChannelSet::mono();
    EXPECT_FALSE(unit->checkBusesLayoutSupported(mono));
}

TEST_P(ProcessorTest, PassesAudioAndMIDIThroughAndQueuesWithResolvedSampleTimes) {
    // An empty block that only advances the sample position, so that offsets within a block and
    // resolved times differ from here on.
    process({}, 300);
    const auto midiIn = testing::mixedHostMIDI();
    EXPECT_EQ(process(midiIn), withoutSystemExclusive(midiIn));
    EXPECT_EQ(process({{7, {0x90, 0x40, 0x10}}}, 64), (std::vector<TimedMessage>{{7, {0x90, 0x40, 0x10}}}));

    const auto records = drainQueue();
    // The extra record is the single note of the 64-frame block.
    ASSERT_EQ(records.size(), withoutSystemExclusive(midiIn).size() + 1);
    EXPECT_EQ(records.front().sampleTime, 300);        // second block starts after 300 frames
    EXPECT_EQ(records[3].byte0, 0xF8);
    // Offset 10 in the block that starts at 300 gives 310.
    EXPECT_EQ(records[3].sampleTime, 310);
    // The third block starts at 300 + 512 = 812, so its note at offset 7 is stamped 819.
    EXPECT_EQ(records.back().sampleTime, 300 + 512 + 7);
    const auto stats = ZKWHostMIDIEventQueueGetStatistics(unit->hostMIDIEventBridge()->queue());
    EXPECT_EQ(stats.passedThrough, records.size());
}

// All six requests are accepted, but one block sends four copies of the panic at most. The other
// two are dropped rather than deferred, which the empty block at the end shows by putting out
// nothing.
TEST_P(ProcessorTest, PanicGoesOutFirstAtMostFourTimes) {
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(unit->requestMIDIPanic());
    }
    const auto out = process({{0, {0x90, 0x3C, 0x64}}, {5, {0x80, 0x3C, 0x00}}});
    ASSERT_EQ(out.size(), 4u * midiPanicMessages.size() + 2u);
    // The last two entries are the host's own notes and are checked below. The remainder restarts
    // the message list for each copy, and every panic message sits at sample 0.
    for (std::size_t i = 0; i + 2 < out.size(); ++i) {
        const auto& panic = midiPanicMessages[i % midiPanicMessages.size()];
        EXPECT_EQ(out[i], (TimedMessage{0, {panic.begin(), panic.end()}}));
    }
    // This note also starts at sample 0 and must come after the panic, which would otherwise
    // silence it at once.
    EXPECT_EQ(out[out.size() - 2], (TimedMessage{0, {0x90, 0x3C, 0x64}}));
    EXPECT_EQ(out.back(), (TimedMessage{5, {0x80, 0x3C, 0x00}}));
    // Only the two host messages are queued for the monitor; the panic messages are not.
    EXPECT_EQ(drainQueue().size(), 2u);
    EXPECT_EQ(process({}).size(), 0u);
}

TEST_P(ProcessorTest, ProcessBlockNeitherAllocatesNorLocks) {
    if (!testing::realtimeCountingAvailable()) {
        GTEST_SKIP() << "allocation counting is not available in this build";
    }
    juce::AudioBuffer<float> audio(2, 512);
    testing::fillWithNoise(audio, 1);
    std::vector<TimedMessage> host;
    // Offsets run from 0 to 504 and so stay inside the 512-frame block.
    for (int i = 0; i < 64; ++i) {
        host.push_back({i * 8, {0x90, static_cast<std::uint8_t>(i), 0x40}});
    }
    // Adds a message that the processor has to remove, so that filtering is measured as well.
    host.push_back({3, {0xF0, 0x01, 0xF7}});
    const juce::MidiBuffer input = testing::bufferOf(host);
    juce::MidiBuffer midi;
    // Reserves the space up front, so that the buffer need not grow while allocations are counted.
    midi.ensureSize(64 * 1024);

    // Requests and filling come before the scope opens, and the counts are read before
    // drainQueue(), whose vector allocates. Only processBlock is measured.
    const auto run = [&](int panicRequests) {
        for (int i = 0; i < panicRequests; ++i) {
            unit->requestMIDIPanic();
        }
        midi.clear();
        // A sample count of -1 copies all events, whatever their time.
        midi.addEvents(input, 0, -1, 0);
        testing::RealtimeScope scope;
        unit->processBlock(audio, midi);
        const auto counts = scope.counts();
        drainQueue();
        return counts;
    };
    // The result is ignored, so one-time work in the first block does not count. Four requests are
    // the largest load a block can carry.
    run(4);  // warm-up
    for (const int panicRequests : {0, 1, 4}) {
        EXPECT_EQ(run(panicRequests), testing::realtimeSafe) << panicRequests << " panic requests";
    }
}

// VST3 hosts reserve 2,048 bytes for a block's MIDI: four panics and 30 host messages outgrow that,
// and growing the host's buffer on the render thread would allocate.
TEST_P(ProcessorTest, PanicsThatOutgrowTheHostsBufferNeitherAllocateNorGetLost) {
    if (!testing::realtimeCountingAvailable()) {
        GTEST_SKIP() << "allocation counting is not available in this build";
    }
    juce::AudioBuffer<float> audio(2, 512);
    testing::fillWithNoise(audio, 1);
    std::vector<TimedMessage> host;
    for (int i = 0; i < 30; ++i) host.push_back({i * 8, {0x90, static_cast<std::uint8_t>(i), 0x40}});
    // Makes a fresh host buffer for each block. JUCE stores a 4-byte time and a 2-byte size with
    // each message, so the 30 notes use 30 * 9 = 270 of the reserved bytes.
    const auto hostBuffer = [&] {
        juce::MidiBuffer midi;
        midi.ensureSize(2048);
        midi.addEvents(testing::bufferOf(host), 0, -1, 0);
        return midi;
    };
    const auto run = [&](juce::MidiBuffer& midi) {
        for (int i = 0; i < 4; ++i) unit->requestMIDIPanic();
        testing::RealtimeScope scope;
        unit->processBlock(audio, midi);
        const auto counts = scope.counts();
        drainQueue();
        return counts;
    };
    const std::size_t panicCount = 4 * midiPanicMessages.size();
    EXPECT_FALSE(unit->refillsSpareMIDI()) << "without a panic the spare buffer needs no looking after";
    // The spare buffer takes the block.
    juce::MidiBuffer first = hostBuffer();
    EXPECT_EQ(run(first), testing::realtimeSafe);
    EXPECT_EQ(testing::messagesOf(first).size(), panicCount + host.size());
    // Before the message thread has refilled the spare, the next such block keeps its host
    // messages and the panics wait for the next render call.
    juce::MidiBuffer second = hostBuffer();
    EXPECT_EQ(run(second), testing::realtimeSafe);
    EXPECT_EQ(testing::messagesOf(second), host);
    // The message thread refills the spare within a tenth of a second.
    testing::runMessageLoop(250);
    // These are the four panics requested for the second block. Those of the first block already
    // went out with it.
    const auto next = process({});
    EXPECT_EQ(next.size(), panicCount);
    // Once the spare is ready again and no panic waits, the message thread stops looking after it.
    for (int waited = 0; waited < 2000 && unit->refillsSpareMIDI(); waited += 10) testing::runMessageLoop(10);
    EXPECT_FALSE(unit->refillsSpareMIDI());
}

TEST_P(ProcessorTest, StateRoundTripsAndTheStoreFollowsRestoresOnTheMessageThread) {
    const AUv3MonitorStore& store = unit->monitorStore();
    // The channel arrives as signed text and is read as 9. The list names nine channels, one more
    // than two of the variants keep.
    const std::string state =
        R"({"selectedMonitorChannel": "+9", "allChannelsModeEnabled": true,
            "monitorSettings": {"visibleChannels": [11, 2, 16, 5, 6, 7, 8, 9, 10], "showSystemEvents": false}})";
    // join() ends the restore before the next check, yet the message loop has not run, so the
    // store must still show its default channel.
    std::thread restorer([&] { unit->setStateInformation(state.data(), static_cast<int>(state.size())); });
    restorer.join();
    EXPECT_EQ(store.core().selectedChannelNumber, 1);  // not yet: the store follows on the message thread
    // The stop message is posted behind whatever the restore posted, so the loop ends only after
    // the store has been updated.
    juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();

    EXPECT_EQ(store.core().selectedChannelNumber, 9);
    EXPECT_EQ(store.state().isAllChannelsModeEnabled, GetParam() == AUv3ProductVariant::inspector);
    EXPECT_FALSE(store.monitorSettings().showSystemEvents);
    // The inspector keeps the first eight channels in their given order. The matrix keeps the same
    // eight but sorts them, so 10 is lost and not 16. The third variant keeps all nine, sorted.
    const ChannelList expected = GetParam() == AUv3ProductVariant::inspector ? ChannelList{11, 2, 16, 5, 6, 7, 8, 9}
                                 : GetParam() == AUv3ProductVariant::matrix  ? ChannelList{2, 5, 6, 7, 8, 9, 11, 16}
                                                                             : ChannelList{2, 5, 6, 7, 8, 9, 10, 11, 16};
    EXPECT_EQ(store.monitorSettings().visibleChannels, expected);

    juce::MemoryBlock saved;
    unit->getStateInformation(saved);
    // No message loop runs for this second unit, so its saved state must come from the restore
    // itself and not from its store.
    TorvaneAUAudioUnit fresh(GetParam());
    fresh.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    juce::MemoryBlock again;
    fresh.getCurrentProgramStateInformation(again);
    EXPECT_EQ(saved, again);
}

TEST_P(ProcessorTest, TheEditorTakesItsBuildsSizeAndTheApplicationFont) {
    // The caller owns the editor. As a local it is destroyed before the fixture's processor, which
    // it refers to.
    const std::unique_ptr<juce::AudioProcessorEditor> editor(unit->createEditor());
    const auto size = traits(GetParam()).preferredContentSize;
    EXPECT_EQ(editor->getWidth(), size.width);
    EXPECT_EQ(editor->getHeight(), size.height);
    const auto& registration = AppTypography::registration();
    ASSERT_TRUE(registration.available);
    EXPECT_EQ(editor->getLookAndFeel().getTypefaceForFont(juce::Font(13.0f)),
              registration.registeredFaces.at(AppTypography::Face::regular).typeface);
}

TEST_P(ProcessorTest, TheStoreDrainsTheHostMIDIWithoutAnEditor) {
    AUv3MonitorStore& store = unit->monitorStore();
    EXPECT_EQ(store.statusText(), "Waiting for Host MIDI");
    // Status bytes count channels from 0: 0x92 and 0xB2 both address channel 3, with a note on and
    // then controller 7 at value 99.
    process({{0, {0x92, 60, 100}}, {10, {0xB2, 7, 99}}});
    testing::runMessageLoop(200);
    EXPECT_EQ(store.state().observedDecodedHostMIDIEventCount, 2u);
    EXPECT_EQ(store.state().observedPassedThroughHostMIDIEventCount, 2u);
    ASSERT_EQ(store.core().rollingEvents.size(), 2u);
    EXPECT_EQ(store.core().channelState(3)->watchedCCValues.at(7), 99);
    EXPECT_EQ(store.statusText(), "Receiving Host MIDI");

    // The user's choice goes into the state the host saves.
    store.selectMonitorChannel(3);
    // Read without running the message loop: the selection must be in the saved state as soon as
    // the call returns.
    EXPECT_EQ(unit->savedState().selectedMonitorChannel(), 3);
}

// The suffix is the product name without its first eight characters. GoogleTest accepts only
// letters, digits and underscores there, and each suffix must be unique.
INSTANTIATE_TEST_SUITE_P(Variants, ProcessorTest,
                         ::testing::Values(AUv3ProductVariant::inspector, AUv3ProductVariant::matrix,
                                           AUv3ProductVariant::matrix16),
                         [](const auto& param) { return std::string(traits(param.param).productName.substr(8)); });

} // namespace
} // namespace torvane
