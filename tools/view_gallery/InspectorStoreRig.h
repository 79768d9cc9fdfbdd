#pragma once

#include <initializer_list>
#include <memory>

#include "audiounit/engine/AUv3HostMIDIEventBridge.h"
#include "audiounit/engine/AUv3MonitorStore.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {

// A plugin's monitor store on a manual scheduler, fed host MIDI through its real bridge: for the
// gallery, tests and benchmarks of the plugin panels.
class InspectorStoreRig {
public:
    explicit InspectorStoreRig(AUv3ProductVariant variant = AUv3ProductVariant::inspector);
    ~InspectorStoreRig();

    // Queues one host message and drains it into the store.
    void play(std::initializer_list<std::uint8_t> bytes);
    // Queues one host message for the next drain, letting no time pass.
    void queue(std::initializer_list<std::uint8_t> bytes);
    // Lets time pass (drains included).
    void wait(double seconds);

    AUv3MonitorStore& store() { return *store_; }
    ManualScheduler& scheduler() { return scheduler_; }
    const WallClock& clock() const;

private:
    class Clock;
    ManualScheduler scheduler_;
    std::unique_ptr<Clock> clock_;
    std::shared_ptr<AUv3HostMIDIEventBridge> bridge_;
    std::unique_ptr<AUv3MonitorStore> store_;
};

} // namespace torvane
