/*
 * Works out looks the channel views have in common: activity flags and accent at a given moment, a
 * stepped glow, texts fitted into one line, and titles. Nothing is kept between calls; the clock
 * and the texts come from the caller, and layOutSideBySide changes its list in place.
 */
#include "app/channels/ChannelLooks.h"

#include <algorithm>
#include <cmath>

#include "ui/AppTypography.h"
#include "ui/MIDIPalette.h"

namespace torvane {

// All flags describe the one moment passed in. A channel without a timestamp is not recent, nor is
// one exactly 0.45 s old.
ChannelActivity ChannelActivity::of(const ChannelState& channel, bool usesInactivePanelState, WallTime now) {
    ChannelActivity activity;
    activity.isIdle = channel.isIdle(now);
    activity.inactive = activity.isIdle && usesInactivePanelState;
    // A timestamp ahead of the clock counts as recent too.
    activity.recent = channel.activityTimestamp && now - *channel.activityTimestamp < recentSeconds;
    activity.holdsNotes = !channel.heldNotes.empty();
    activity.accent = activity.holdsNotes ? MIDIPalette::green100() : MIDIPalette::green086();
    return activity;
}

double ChannelActivity::glowOpacity(double activityIntensity) {
    constexpr double steps = 3.0;
    // Intensity 0.5 gives 1.5, rounded to 2 of 3 steps, and so an opacity of about 0.052. Clamping
    // keeps the result between 0.035 and 0.06.
    const double stepped = std::round(std::clamp(activityIntensity, 0.0, 1.0) * steps) / steps;
    return stepped * 0.025 + 0.035;
}

void layOutSideBySide(std::vector<PaintedText>& texts, juce::Rectangle<float> area, float spacing, bool centred) {
    // The unsigned size minus one below would wrap for an empty list.
    if (texts.empty()) return;
    std::vector<float> widths;
    float total = spacing * static_cast<float>(texts.size() - 1);
    for (const auto& text : texts) {
        widths.push_back(text.naturalWidth());
        total += widths.back();
    }
    float excess = total - area.getWidth();
    // Runs from the last text down to index 1; the first shrinks only afterwards, once the others
    // are at zero. Widths 40, 30 and 20 with spacing 5 need 100: in an area of 60 the third gives
    // 20, the second 20, leaving 40, 10 and 0.
    for (std::size_t i = texts.size(); excess > 0.0f && i-- > 1;) {
        const float give = std::min(excess, widths[i]);
        widths[i] -= give;
        excess -= give;
    }
    if (excess > 0.0f) widths[0] = std::max(0.0f, widths[0] - excess);
    float used = spacing * static_cast<float>(texts.size() - 1);
    for (const float width : widths) used += width;
    float x = area.getX() + (centred ? std::max(0.0f, (area.getWidth() - used) / 2.0f) : 0.0f);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].area = texts[i].area.withX(x).withWidth(widths[i]);
        x += widths[i] + spacing;
    }
    std::erase_if(texts, [](const PaintedText& text) { return text.area.getWidth() < 1.0f; });
}

std::string channelTitle(std::int64_t channel) { return "Ch. " + std::to_string(channel); }

std::string controllerTitle(std::int64_t number, WatchedCCLabelStyle style) {
    const auto label = MIDIControllerDefinition::shortLabel(number, style == WatchedCCLabelStyle::ccNumbersOnly);
    return label.label ? std::string(*label.label) + " " + label.code : label.code;
}

std::string controllerHelp(const MIDIControllerDefinition& controller) {
    return MIDIControllerDefinition::code(controller.number) + " " + controller.displayName;
}

} // namespace torvane
