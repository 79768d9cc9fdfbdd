#pragma once

#include <string>

namespace torvane {

// The plugin's status pill as numbers: which colour and text, and every opacity and radius of its
// dot, capsule and glow, from the store's conditions and the pulse of the current tick.
struct StatusPillModel {
    struct Conditions {
        bool paused = false;
        bool dropping = false;  // host MIDI events were dropped
        bool active = false;    // receiving host MIDI, or (inspector) notes held
        std::string statusText; // the store's
    };
    enum class Hue { orange, yellow, green, waitingRed };

    Hue hue = Hue::waitingRed;
    // The waiting red, sRGB: (0.58 + 0.27 p, 0.1 + 0.06 p, 0.1 + 0.04 p).
    float red = 0.58f, green = 0.1f, blue = 0.1f;
    bool glowIsGreen = false;  // else red
    double pulse = 0.0;
    bool waiting = false;
    std::string text;               // shown (shortened when compact)
    std::string accessibilityText;  // always the full status
    double dotOpacity = 0.0;
    double textOpacity = 0.0;
    double fillOpacity = 0.0;
    double strokeOpacity = 0.0;
    double dotShadowRadius = 0.0;
    double glowOpacity = 0.0;
    double glowBlur = 1.0;
    double firstShadowOpacity = 0.0, firstShadowRadius = 0.0;
    double secondShadowOpacity = 0.0, secondShadowRadius = 0.0;

    static constexpr double pulseRate = 80.0 / 27.0;
    // The breathing is shown at this many evenly spaced phases per cycle (about one each 0.08 s).
    static constexpr int breathingSteps = 26;

    friend bool operator==(const StatusPillModel&, const StatusPillModel&) = default;

    // 0.35 when waiting with reduced motion, the sine pulse of the tick when waiting, else 0.
    static double statusPulse(bool waiting, bool reduceMotion, double secondsSinceReferenceDate);
    // The time whose pulse a frame at `seconds` shows: the start of its breathing step, within the
    // first cycle, so every cycle shows the very same looks.
    static double sampledSeconds(double secondsSinceReferenceDate);
    static StatusPillModel make(const Conditions& conditions, double secondsSinceReferenceDate, bool compact, bool reduceMotion);
};

} // namespace torvane
