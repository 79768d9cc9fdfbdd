/*
 * Drives a monitor store by hand: messages go into the bridge's queue, and the store drains them
 * when the manual scheduler is advanced. The clock is derived from the same scheduler, so time
 * stamps and drains move together and a run can be repeated exactly.
 */
#include "tools/view_gallery/InspectorStoreRig.h"

#include <chrono>

#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"

namespace torvane {

// Wall-clock time that moves with the manual scheduler.
class InspectorStoreRig::Clock final : public WallClock {
public:
    explicit Clock(const ManualScheduler& scheduler) : scheduler_(scheduler) {}
    WallTime now() const override {
        // With the scheduler 1.5 seconds past its zero point, this reads 760'000'001.5.
        return WallTime{760'000'000.0} + std::chrono::duration<double>(scheduler_.now() - MonotonicTime{}).count();
    }

private:
    const ManualScheduler& scheduler_;
};

InspectorStoreRig::InspectorStoreRig(AUv3ProductVariant variant)
    : clock_(std::make_unique<Clock>(scheduler_)), bridge_(std::make_shared<AUv3HostMIDIEventBridge>()) {
    store_ = std::make_unique<AUv3MonitorStore>(variant, scheduler_, *clock_);
    store_->startDraining(bridge_);
}

InspectorStoreRig::~InspectorStoreRig() {
    // Draining ends before the store goes, and both happen while the scheduler and clock it was
    // given still exist.
    store_->stopDraining();
    store_.reset();
}

const WallClock& InspectorStoreRig::clock() const { return *clock_; }

void InspectorStoreRig::play(std::initializer_list<std::uint8_t> bytes) {
    queue(bytes);
    scheduler_.advance(AUv3MonitorStore::drainInterval);
}

void InspectorStoreRig::queue(std::initializer_list<std::uint8_t> bytes) {
    // Takes at most three bytes. Shorter messages are padded with zeros but keep their length:
    // {0xC0, 5} goes in as length 2 with bytes 0xC0, 5, 0.
    std::uint8_t b[3] = {};
    std::size_t i = 0;
    for (const auto byte : bytes) b[i++] = byte;
    ZKWHostMIDIEventQueueEnqueue(bridge_->queue(), clock_->now().secondsSinceReferenceDate, 0, 0, static_cast<std::uint8_t>(bytes.size()),
                                 b[0], b[1], b[2]);
}

void InspectorStoreRig::wait(double seconds) {
    scheduler_.advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

} // namespace torvane
