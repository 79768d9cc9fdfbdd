/*
 * Gives engine tests a world in which time and queued work move only when the test asks. A test
 * plugs endpoints or saves settings, calls start(), drives the engine with play(), pump() or
 * advance(), and then reads the engine, the defaults or the service's record of operations. The
 * services outlive an engine, so restart() brings up a new one over the same endpoints and stored
 * values.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/MIDIManager.h"
#include "app/persistence/SettingsStore.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/ManualSerialExecutor.h"
#include "platform/time/WallClock.h"

namespace torvane::testing {

// A device as a test plugs it in.
struct TestDevice {
    std::string displayName;
    // Left unset, the property is not written at all, which differs from storing 0.
    std::optional<std::int32_t> uniqueID;
    std::string manufacturer = "Maker";
    std::string model = "Model";
    std::string entityName = "Port 1";
    std::string deviceName = "Device";
    std::optional<bool> offline;
};

// An engine on the in-memory MIDI service with a manual scheduler, a manual dispatch executor,
// in-memory defaults and a manual wall clock that moves with the scheduler.
class EngineRig {
public:
    ManualScheduler scheduler;
    ManualSerialExecutor dispatch;
    MemoryMidiService midi;
    InMemoryUserDefaults defaults;
    ManualWallClock clock{WallTime{760'000'000.0}};
    // Null until start(), and again after a test resets it to check teardown.
    std::unique_ptr<MIDIManager> engine;

    EngineRig() = default;
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;
    // The engine disposes its MIDI objects through the service when it is destroyed, so it must go
    // while the services still exist.
    ~EngineRig() { engine.reset(); }

    MIDIManager& start() {
        engine = std::make_unique<MIDIManager>(MIDIManagerServices{scheduler, dispatch, midi, defaults, clock});
        return *engine;
    }
    MIDIManager& restart() {
        // The old engine goes first; start() alone would build the new one while the old one still
        // held its client and ports.
        engine.reset();
        return start();
    }

    // Call before start() when the engine should come up with these settings. The result of the
    // save is discarded.
    void saveStartupState(const AppSettings& settings) { (void)SettingsStore(defaults).saveDefaultSettings(settings); }

    static MidiPropertyMap endpointProperties(const TestDevice& device) {
        MidiPropertyMap properties;
        // An empty name leaves both name properties out, so the engine sees a source without a
        // name rather than one with an empty string.
        if (!device.displayName.empty()) {
            properties[MidiProperty::displayName] = device.displayName;
            properties[MidiProperty::name] = device.displayName;
        }
        if (device.uniqueID) properties[MidiProperty::uniqueId] = *device.uniqueID;
        properties[MidiProperty::manufacturer] = device.manufacturer;
        properties[MidiProperty::model] = device.model;
        if (device.offline) properties[MidiProperty::offline] = std::int32_t{*device.offline ? 1 : 0};
        return properties;
    }

    // Gives the source an entity and a device with names of their own; plugDestination() sets
    // endpoint properties only.
    MidiObjectRef plugSource(const TestDevice& device) {
        return midi.addSource({endpointProperties(device), MidiPropertyMap{{MidiProperty::name, device.entityName}},
                               MidiPropertyMap{{MidiProperty::name, device.deviceName}}});
    }
    MidiObjectRef plugDestination(const std::string& name, std::optional<std::int32_t> uniqueID) {
        MidiPropertyMap properties;
        if (!name.empty()) properties[MidiProperty::displayName] = name;
        if (uniqueID) properties[MidiProperty::uniqueId] = *uniqueID;
        return midi.addDestination({properties});
    }

    // Moves the scheduler and the wall clock forward together, running every task at its time.
    void advance(std::chrono::nanoseconds by) {
        // The end is fixed first, and the next due time is read again after every step, so a task
        // that schedules another within the span still has it run. With a repeating five-second
        // timer just started, advancing 10 s takes steps of 5 s, 5 s and a last one of 0.
        const MonotonicTime end = scheduler.now() + by;
        while (auto due = scheduler.nextDueTime()) {
            if (*due > end) break;
            step(*due - scheduler.now());
        }
        step(end - scheduler.now());
    }
    void advanceSeconds(double seconds) {
        advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
    }
    // Parses what was queued and runs what that posts to the main thread.
    void pump() {
        // The order matters, because parsing posts its results to the scheduler. Work that the
        // scheduler's tasks queue on the executor waits for the next pump(), and advance() does
        // not run the executor itself.
        dispatch.runAll();
        scheduler.runUntilIdle();
    }

    // Delivers bytes from a source and routes them.
    void play(MidiObjectRef source, std::vector<std::uint8_t> bytes) {
        midi.deliver(source, MIDIPacketList::fromBytes(bytes));
        pump();
    }

    std::vector<MemoryMidiOperation> operations() const {
        std::vector<MemoryMidiOperation> result;
        for (const auto& entry : midi.record()) result.push_back(entry.operation);
        return result;
    }
    std::vector<MemoryMidiRecord> recordOf(MemoryMidiOperation operation) const {
        std::vector<MemoryMidiRecord> result;
        for (const auto& entry : midi.record()) {
            if (entry.operation == operation) result.push_back(entry);
        }
        return result;
    }
    std::vector<MidiObjectRef> connected() const {
        // Without an engine there is no input port to ask about, so the list is empty.
        return engine ? midi.connectedSources(engine->inputPort()) : std::vector<MidiObjectRef>{};
    }
    // The service's connections to the input port by source display name, in reference order.
    std::vector<std::string> connectedNames() const {
        std::vector<std::string> names;
        for (const MidiObjectRef source : connected()) {
            names.push_back(midi.stringProperty(source, MidiProperty::displayName).value_or("?"));
        }
        return names;
    }

private:
    void step(std::chrono::nanoseconds by) {
        // A task that is already overdue gives a negative difference; it runs now, without moving
        // either clock back.
        if (by.count() < 0) by = {};
        // The wall clock moves first so that tasks run by the scheduler read the time at which
        // they were due.
        clock.advance(std::chrono::duration<double>(by).count());
        scheduler.advance(by);
    }
};

class EngineFixture : public ::testing::Test, public EngineRig {};

} // namespace torvane::testing
