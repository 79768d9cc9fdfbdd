/*
 * Maps events and channel states to the colours and card looks of the monitor panels, and paints
 * the glow around a card. MonitorCardStyle::of takes its accent from channelAccentColor and scales
 * it by the channel's activity; the glow colour and radius it returns fit the last two parameters
 * of paintCardGlow.
 */
#include "audiounit/panels/MonitorPanelLooks.h"

#include <algorithm>

#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane {

juce::Colour monitorEventAccentColor(const MIDIEvent& event) {
    switch (event.type) {
    case MIDIEventType::noteOn: return MIDIPalette::green086();
    case MIDIEventType::noteOff: return MIDIPalette::white46();
    case MIDIEventType::controlChange: {
        const auto controller = event.controllerNumber();
        return controller ? MIDIPalette::controllerColor(*controller) : MIDIPalette::cyan();
    }
    case MIDIEventType::pitchBend: return MIDIPalette::purple();
    case MIDIEventType::polyAftertouch:
    case MIDIEventType::channelPressure: return MIDIPalette::pink();
    case MIDIEventType::programChange: return MIDIPalette::amber();
    case MIDIEventType::realtime: return MIDIPalette::slate();
    case MIDIEventType::sysex:
    case MIDIEventType::unknown: return MIDIPalette::white58();
    }
    // Reached only by a type value outside the listed ones; the switch has no default.
    return MIDIPalette::white58();
}

juce::Colour channelAccentColor(const ChannelState* state) {
    return monitor_channel::isHeld(state) ? MIDIPalette::green100() : MIDIPalette::green086();
}

MonitorCardStyle MonitorCardStyle::of(const ChannelState* state, WallTime now) {
    const auto accent = channelAccentColor(state);
    const double intensity = monitor_channel::intensity(state);
    switch (monitor_channel::activity(state, now)) {
    case monitor_channel::Activity::held:
        return {withOpacity(accent, 0.135), withOpacity(accent, 0.62), 1.15f, withOpacity(accent, 0.22), 8.0f, 1.0f};
    case monitor_channel::Activity::fresh:
        // Border and glow grow with the intensity: at 0.5 the border opacity is 0.51, the glow
        // opacity 0.27 and the radius 7.5.
        return {withOpacity(accent, 0.105), withOpacity(accent, 0.36 + 0.3 * intensity), 1.05f,
                withOpacity(accent, 0.16 + 0.22 * intensity), static_cast<float>(5.0 + 5.0 * intensity), 1.0f};
    case monitor_channel::Activity::recent:
        return {juce::Colours::black.withAlpha(0.17f), juce::Colours::white.withAlpha(0.095f), 0.8f, juce::Colours::transparentBlack,
                0.0f, 1.0f};
    case monitor_channel::Activity::idle:
        break;
    }
    // Idle is the one look that dims the whole card, to an opacity of 0.84.
    return {juce::Colours::black.withAlpha(0.13f), juce::Colours::white.withAlpha(0.065f), 0.8f, juce::Colours::transparentBlack, 0.0f,
            0.84f};
}

void paintCardGlow(juce::Graphics& g, juce::Rectangle<float> card, float cornerRadius, juce::Colour glow, float radius) {
    if (radius <= 0.0f || glow.getAlpha() == 0) return;
    constexpr int rings = 4;
    for (int i = 1; i <= rings; ++i) {
        const float spread = radius * static_cast<float>(i) / rings;
        const float fade = 1.0f - static_cast<float>(i - 1) / rings;
        g.setColour(glow.withMultipliedAlpha(0.55f * fade * fade));
        // The strokes lie edge to edge. With a radius of 8 each is 2 wide, centred 1, 3, 5 and 7
        // outside the card, so together they cover exactly 0 to 8.
        g.drawRoundedRectangle(card.expanded(spread - radius / (2.0f * rings)), cornerRadius + spread, radius / rings);
    }
}

} // namespace torvane
