#pragma once

#include "platform/time/WallTime.h"

namespace torvane {

// Where "now" comes from. Production code uses SystemWallClock; tests set the time by hand.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual WallTime now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    WallTime now() const override;
    // One shared instance for code that has no clock injected.
    static const SystemWallClock& shared();
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(WallTime start = {}) : time_(start) {}
    WallTime now() const override { return time_; }
    void set(WallTime time) { time_ = time; }
    void advance(double seconds) { time_ = time_ + seconds; }

private:
    WallTime time_;
};

} // namespace torvane
