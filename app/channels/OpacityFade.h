#pragma once

#include <functional>
#include <optional>

#include "platform/time/Scheduler.h"

namespace torvane {

// An opacity that eases out to a new value over a short time on the scheduler's clock and hands
// every step to `apply`; nothing else of the view moves. The timer runs only while a fade is under
// way. Main thread only.
class OpacityFade {
public:
    static constexpr Duration frameInterval = std::chrono::milliseconds(16);

    OpacityFade(Scheduler& scheduler, std::function<void(float)> apply)
        : scheduler_(scheduler), apply_(std::move(apply)) {}

    // Goes to `opacity` at once, ending a fade under way.
    void jumpTo(float opacity);
    // Eases out from the current opacity to `opacity` over `duration`.
    void fadeTo(float opacity, Duration duration);

    std::optional<float> current() const { return current_; }
    bool isFading() const { return timer_.isActive(); }

private:
    void step();

    Scheduler& scheduler_;
    std::function<void(float)> apply_;
    std::optional<float> current_;
    float from_ = 1.0f;
    float to_ = 1.0f;
    MonotonicTime start_{};
    Duration duration_{};
    ScopedTask timer_;
};

} // namespace torvane
