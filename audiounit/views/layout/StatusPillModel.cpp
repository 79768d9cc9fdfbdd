/*
 * Derives the pill's whole look from the conditions, a time and two display flags. The time
 * becomes a pulse between 0 and 1, which drives the colour, opacities and radii while waiting and
 * is 0 in the other states. make uses the time as given, so looks repeat from cycle to cycle only
 * if the caller passes it through sampledSeconds first.
 */
#include "audiounit/views/layout/StatusPillModel.h"

#include <cmath>
#include <numbers>

namespace torvane {

double StatusPillModel::statusPulse(bool waiting, bool reduceMotion, double seconds) {
    if (!waiting) return 0.0;
    if (reduceMotion) return 0.35;
    // Shifts the sine from -1..1 to 0..1; at 0 seconds the pulse is 0.5.
    return (std::sin(seconds * pulseRate) + 1.0) * 0.5;
}

double StatusPillModel::sampledSeconds(double seconds) {
    // One cycle lasts about 2.12 seconds, so a step is about 0.0816.
    const double step = 2.0 * std::numbers::pi / pulseRate / breathingSteps;
    const double index = std::floor(seconds / step);
    // At 10 seconds the index is 122, and 122 - 26 * 4 = 18. Using floor keeps the result within 0
    // to 25 for negative times too.
    const double inCycle = index - breathingSteps * std::floor(index / breathingSteps);
    return inCycle * step;
}

StatusPillModel StatusPillModel::make(const Conditions& c, double seconds, bool compact, bool reduceMotion) {
    StatusPillModel m;
    m.waiting = !c.paused && !c.dropping && !c.active;
    const double p = statusPulse(m.waiting, reduceMotion, seconds);
    m.pulse = p;
    m.hue = c.paused ? Hue::orange : c.dropping ? Hue::yellow : c.active ? Hue::green : Hue::waitingRed;
    m.red = static_cast<float>(0.58 + 0.27 * p);
    m.green = static_cast<float>(0.1 + 0.06 * p);
    m.blue = static_cast<float>(0.1 + 0.04 * p);
    m.glowIsGreen = c.active;
    // The opacities test activity first, the colour tests the pause first.
    if (c.active) {
        // When paused and active are both set, the pill is orange but takes these opacities and
        // the green glow.
        m.dotOpacity = 0.96, m.textOpacity = 0.96, m.fillOpacity = 0.12, m.strokeOpacity = 0.48;
    } else if (c.paused) {
        m.dotOpacity = 0.88, m.textOpacity = 0.96, m.fillOpacity = 0.1, m.strokeOpacity = 0.44;
    } else if (c.dropping) {
        m.dotOpacity = 0.82, m.textOpacity = 0.88, m.fillOpacity = 0.1, m.strokeOpacity = 0.42;
    } else {
        m.dotOpacity = 0.68 + 0.3 * p, m.textOpacity = 0.74 + 0.18 * p, m.fillOpacity = 0.13 + 0.08 * p, m.strokeOpacity = 0.34 + 0.3 * p;
    }
    if (c.active) {
        m.dotShadowRadius = 5, m.glowOpacity = 0.2, m.firstShadowOpacity = 0.2, m.firstShadowRadius = 9;
    } else if (m.waiting) {
        m.dotShadowRadius = 7 + 5 * p, m.glowOpacity = 0.1 + 0.24 * p;
        m.firstShadowOpacity = 0.24 + 0.38 * p, m.firstShadowRadius = 10 + 5 * p;
        m.secondShadowOpacity = 0.09 + 0.18 * p, m.secondShadowRadius = 18 + 6 * p;
    } else {
        // Paused or dropping without activity: the shadow radii and opacities keep their zero
        // defaults.
        m.glowOpacity = 0.08;
    }
    m.glowBlur = m.waiting ? 1.0 + 1.4 * p : 1.0;
    m.accessibilityText = c.statusText;
    m.text = c.statusText;
    if (compact && c.statusText == "Waiting for Host MIDI") m.text = "Waiting for MIDI";
    if (compact && c.statusText == "Receiving Host MIDI") m.text = "Receiving MIDI";
    return m;
}

} // namespace torvane
