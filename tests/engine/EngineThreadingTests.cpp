// The engine with real threads: a service thread delivers while the main thread selects, clears and
// finally destroys the engine. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/engine/MIDIManager.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/ThreadSerialExecutor.h"
#include "tests/engine/EngineMainThread.h"

namespace torvane::testing {
namespace {

TEST(EngineThreads, DeliveriesDuringUseAndTeardownNeverTouchAGoneEngine) {
    ThreadScheduler scheduler;
    ThreadSerialExecutor dispatch("Torvane MIDI Dispatch");
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    const MidiObjectRef keys = midi.addSource({.properties = {{MidiProperty::displayName, std::string("Keys")},
                                                              {MidiProperty::uniqueId, std::int32_t{11}}}});
    std::unique_ptr<MIDIManager> engine;
    onMain(scheduler, [&] {
        engine = std::make_unique<MIDIManager>(
            MIDIManagerServices{scheduler, dispatch, midi, defaults, SystemWallClock::shared()});
        engine->setInputSelection(11);
        engine->applyInputSelection();
    });

    std::atomic<bool> stop{false};
    std::thread service([&] {
        const std::vector<std::vector<std::uint8_t>> messages = {
            {0x90, 60, 100}, {0xB0, 7, 90}, {0xE0, 0, 0x40}, {0xF8}, {0xF0, 1, 2, 3, 0xF7}, {0x80, 60, 0}};
        // At a pace the main thread keeps up with: a refresh per notification is slow work.
        for (std::size_t i = 0; !stop; ++i) {
            midi.deliver(keys, MIDIPacketList::fromBytes(messages[i % messages.size()]));
            if (i % 64 == 0) midi.notify(MidiNotification::propertyChanged);
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });

    for (int round = 0; round < 50; ++round) {
        onMain(scheduler, [&] {
            engine->clearAllMIDIData();
            engine->enterStandby();
            engine->resumeMonitoring();
        });
    }
    bool sawEvents = false;
    onMain(scheduler, [&] { sawEvents = engine->lastMIDIActivityAt.changeCount() > 0; });
    EXPECT_TRUE(sawEvents);
    onMain(scheduler, [&] { engine.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // deliveries go on into nothing
    stop = true;
    service.join();
}

} // namespace
} // namespace torvane::testing
