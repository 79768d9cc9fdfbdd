/*
 * Moves an opacity to a target in timed steps, each computed from the clock rather than counted,
 * so late ticks don't lengthen the fade.
 */
#include "app/channels/OpacityFade.h"

#include <algorithm>

namespace torvane {

void OpacityFade::jumpTo(float opacity) {
    timer_.cancel();
    current_ = opacity;
    apply_(opacity);
}

void OpacityFade::fadeTo(float opacity, Duration duration) {
    // With no opacity yet there is nothing to fade from, and a zero duration must not reach
    // step(), which divides by it.
    if (!current_ || duration <= Duration::zero()) {
        jumpTo(opacity);
        return;
    }
    from_ = *current_;
    to_ = opacity;
    start_ = scheduler_.now();
    duration_ = duration;
    if (!timer_.isActive()) timer_ = scheduler_.repeatEvery(frameInterval, [this] { step(); });
}

void OpacityFade::step() {
    const double t = std::clamp(std::chrono::duration<double>(scheduler_.now() - start_).count() /
                                    std::chrono::duration<double>(duration_).count(),
                                0.0, 1.0);
    if (t >= 1.0) {
        jumpTo(to_);
        return;
    }
    // Ease-out: full speed at the start, at rest at the end.
    const double eased = 1.0 - (1.0 - t) * (1.0 - t);
    // Halfway through the time, eased is 0.75: a fade from 1 to 0 stands at 0.25.
    current_ = from_ + static_cast<float>(eased) * (to_ - from_);
    apply_(*current_);
}

} // namespace torvane
