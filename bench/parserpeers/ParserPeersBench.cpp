// One stream of 1,048,576 mixed 3-byte channel messages, read by our parser the way the engine
// reads it and by the peers that do the same job: alsa-lib's byte encoder and JUCE's MidiMessage
// with running status. Each reports ns/message, so ratios come from one run.
#include <benchmark/benchmark.h>

#include <alsa/asoundlib.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "model/MIDIParser.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

constexpr std::size_t messageCount = 1 << 20;
constexpr std::size_t packetsPerList = 1024;

// Note on, note off, controller, poly pressure and pitch bend over the sixteen channels, each with
// its status byte.
const std::vector<std::uint8_t>& stream() {
    static const std::vector<std::uint8_t> bytes = [] {
        static constexpr std::uint8_t kinds[] = {0x90, 0x80, 0xB0, 0xA0, 0xE0};
        std::vector<std::uint8_t> out;
        out.reserve(messageCount * 3);
        std::uint32_t seed = 12345;
        for (std::size_t i = 0; i < messageCount; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint8_t status = static_cast<std::uint8_t>(kinds[(seed >> 8) % 5] | ((seed >> 16) & 0x0F));
            out.insert(out.end(), {status, static_cast<std::uint8_t>((seed >> 20) & 0x7F),
                                   static_cast<std::uint8_t>(1 + ((seed >> 4) % 127))});
        }
        return out;
    }();
    return bytes;
}

void reportPerMessage(benchmark::State& state, std::uint64_t allocationsBefore = bench::allocationCount()) {
    const auto messages = static_cast<double>(state.iterations()) * messageCount;
    state.counters["ns/message"] = benchmark::Counter(messages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/message"] = static_cast<double>(bench::allocationCount() - allocationsBefore) / messages;
}

// The engine's path: one parse per 3-byte packet, 1,024 packets a list, each list into a new
// vector reserved for it, every event with its id and time stamp.
void BM_TorvaneParserEnginePath(benchmark::State& state) {
    const auto& bytes = stream();
    const WallClock& clock = SystemWallClock::shared();
    MIDIParser parser;
    std::size_t events = 0;
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        for (std::size_t list = 0; list < messageCount; list += packetsPerList) {
            std::vector<MIDIEvent> parsed;
            parsed.reserve(packetsPerList * 3);
            const WallTime now = clock.now();
            for (std::size_t packet = list; packet < list + packetsPerList; ++packet) {
                parser.parse(std::span(bytes).subspan(packet * 3, 3), now, parsed);
            }
            events += parsed.size();
            benchmark::DoNotOptimize(parsed.data());
        }
    }
    if (events != state.iterations() * messageCount) state.SkipWithError("messages lost");
    // One allocation per list of 1,024 messages is the list itself.
    reportPerMessage(state, allocationsBefore);
}
BENCHMARK(BM_TorvaneParserEnginePath)->Unit(benchmark::kMillisecond);

// The same bytes in 256-byte chunks into one reused vector.
void BM_TorvaneParser256ByteChunks(benchmark::State& state) {
    const auto& bytes = stream();
    MIDIParser parser;
    std::vector<MIDIEvent> parsed;
    parsed.reserve(256);
    const std::uint64_t allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        for (std::size_t at = 0; at < bytes.size(); at += 255) {
            parser.parse(std::span(bytes).subspan(at, std::min<std::size_t>(255, bytes.size() - at)), WallTime{}, parsed);
            benchmark::DoNotOptimize(parsed.data());
            parsed.clear();
        }
    }
    reportPerMessage(state, allocationsBefore);
}
BENCHMARK(BM_TorvaneParser256ByteChunks)->Unit(benchmark::kMillisecond);

// alsa-lib: the sequencer's byte-at-a-time MIDI encoder.
void BM_AlsaMidiEventEncodeByte(benchmark::State& state) {
    const auto& bytes = stream();
    snd_midi_event_t* encoder = nullptr;
    if (snd_midi_event_new(256, &encoder) != 0) {
        state.SkipWithError("snd_midi_event_new failed");
        return;
    }
    std::size_t events = 0;
    for (auto _ : state) {
        snd_seq_event_t event;
        for (const std::uint8_t byte : bytes) {
            if (snd_midi_event_encode_byte(encoder, byte, &event) == 1) {
                ++events;
                benchmark::DoNotOptimize(event);
            }
        }
    }
    snd_midi_event_free(encoder);
    if (events != state.iterations() * messageCount) state.SkipWithError("messages lost");
    reportPerMessage(state);
}
BENCHMARK(BM_AlsaMidiEventEncodeByte)->Unit(benchmark::kMillisecond);

// JUCE: a MidiMessage from the stream with running status, as MidiFile and MidiDataConcatenator do.
void BM_JuceMidiMessageRunningStatus(benchmark::State& state) {
    const auto& bytes = stream();
    std::size_t events = 0;
    for (auto _ : state) {
        juce::uint8 lastStatus = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            int used = 0;
            const juce::MidiMessage message(bytes.data() + at, static_cast<int>(bytes.size() - at), used, lastStatus,
                                            0.0, false);
            benchmark::DoNotOptimize(message.getRawData());
            lastStatus = message.getRawData()[0];
            at += static_cast<std::size_t>(used);
            ++events;
        }
    }
    if (events != state.iterations() * messageCount) state.SkipWithError("messages lost");
    reportPerMessage(state);
}
BENCHMARK(BM_JuceMidiMessageRunningStatus)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane
