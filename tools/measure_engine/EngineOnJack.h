#pragma once

#include <cstdio>
#include <memory>

#include "app/engine/MIDIManager.h"
#include "app/persistence/AppSettings.h"
#include "app/persistence/SettingsStore.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/CallerSerialExecutor.h"
#include "platform/time/RunOnScheduler.h"
#include "platform/time/ThreadScheduler.h"
#include "platform/time/WallClock.h"

namespace torvane::measure {

// The application's engine without a window: MIDIManager with its stores on the running JACK server
// (JACK_DEFAULT_SERVER), its startup state monitoring "All Inputs", its scheduler on a thread of its
// own, parsing on the service thread as the application does. The engine is made and ended on the
// scheduler's thread.
class EngineOnJack {
public:
    EngineOnJack() {
        AppSettings settings = AppSettings::factoryDefault();
        settings.selectedInputID = InputSelection::allID;
        (void)SettingsStore(defaults_).saveDefaultSettings(settings);
    }
    ~EngineOnJack() {
        runOnScheduler(scheduler_, [&] { engine_.reset(); });
    }
    EngineOnJack(const EngineOnJack&) = delete;
    EngineOnJack& operator=(const EngineOnJack&) = delete;

    // Joins the JACK server and makes the engine; false (saying so) when no server runs.
    bool start() {
        service_ = JackMidiService::open("Torvane Client");
        if (!service_) {
            std::fprintf(stderr, "no JACK server\n");
            return false;
        }
        runOnScheduler(scheduler_, [&] {
            engine_ = std::make_unique<MIDIManager>(
                MIDIManagerServices{scheduler_, dispatch_, *service_, defaults_, SystemWallClock::shared()});
        });
        return true;
    }

    Scheduler& scheduler() { return scheduler_; }
    JackMidiService& service() { return *service_; }
    // Only on the scheduler's thread.
    MIDIManager& engine() { return *engine_; }

private:
    InMemoryUserDefaults defaults_;
    // Declared so that the engine goes first, then the executor (its last tasks post to the
    // scheduler), then the scheduler.
    ThreadScheduler scheduler_;
    CallerSerialExecutor dispatch_;
    std::unique_ptr<JackMidiService> service_;
    std::unique_ptr<MIDIManager> engine_;
};

} // namespace torvane::measure
