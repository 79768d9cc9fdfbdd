/*
 * Computes the strip's geometry, colours and texts on demand from the mode, layout, width and
 * metrics, and caches nothing. rows() decides between one row and two; height() and buttons() both
 * build on it, so the reported height matches the frames. buttons() walks the rows with a running
 * x and y and asks isActive() how to colour and word each button.
 */
#include "app/channels/ChannelSelectorStripModel.h"

#include <algorithm>

#include "ui/MIDIPalette.h"

namespace torvane {

double ChannelSelectorStripModel::gap() const { return responsiveMetrics.mediumScaled(4); }

double ChannelSelectorStripModel::buttonWidth() const {
    // This layout keeps a fixed button width, even when rows() falls back to two rows.
    if (layout == Layout::singleRowWhenPossible) return std::max(30.0, responsiveMetrics.mediumScaled(30));
    // Eight buttons share the width left by seven gaps: with a gap of 4, a width of 348 gives 40
    // each. Below 252 the floor of 28 wins and the row runs past the width.
    return std::max(28.0, (width - 7.0 * gap()) / 8.0);
}

double ChannelSelectorStripModel::buttonHeight() const { return responsiveMetrics.mediumScaled(22); }

std::vector<std::vector<int>> ChannelSelectorStripModel::rows() const {
    const auto channels = [](int first, int last) {
        std::vector<int> row;
        for (int channel = first; channel <= last; ++channel) row.push_back(channel);
        return row;
    };
    if (layout == Layout::singleRowWhenPossible) {
        // Must use the same button width as buttonWidth(), or the row could overflow. Unscaled
        // this is 16 * 30 + 15 * 4 = 540.
        const double oneRow = 16.0 * std::max(30.0, responsiveMetrics.mediumScaled(30)) + 15.0 * gap();
        if (width >= oneRow) return {channels(1, 16)};
    }
    return {channels(1, 8), channels(9, 16)};
}

bool ChannelSelectorStripModel::isActive(int channel) const {
    if (const auto* inspection = std::get_if<Inspection>(&mode)) return inspection->selectedChannel == channel;
    return std::get<Visibility>(mode).visibleChannels.contains(channel);
}

double ChannelSelectorStripModel::height() const {
    const auto count = static_cast<double>(rows().size());
    return count * buttonHeight() + (count - 1.0) * gap();
}

std::vector<ChannelSelectorStripModel::Button> ChannelSelectorStripModel::buttons() const {
    const bool inspecting = std::holds_alternative<Inspection>(mode);
    const auto w = static_cast<float>(buttonWidth());
    const auto h = static_cast<float>(buttonHeight());
    const auto g = static_cast<float>(gap());
    std::vector<Button> made;
    float y = 0.0f;
    for (const auto& row : rows()) {
        float x = 0.0f;
        for (const int channel : row) {
            Button button;
            button.channel = channel;
            button.active = isActive(channel);
            button.frame = {x, y, w, h};
            const std::string number = std::to_string(channel);
            button.label = number;
            button.fontSize = static_cast<float>(responsiveMetrics.utilityScaled(10.5));
            button.text = button.active ? juce::Colours::black.withAlpha(0.88f) : MIDIPalette::white92();
            button.background = button.active ? MIDIPalette::green086().withMultipliedAlpha(0.88f)
                                              : juce::Colours::white.withAlpha(0.055f);
            button.border = button.active ? MIDIPalette::green086().withMultipliedAlpha(0.95f)
                                          : juce::Colours::white.withAlpha(0.13f);
            // The help text says what a press would do, while the accessibility label also tells
            // the current state.
            if (inspecting) {
                button.helpText = "Inspect Channel " + number;
                button.accessibilityLabel = (button.active ? "Inspecting Channel " : "Inspect Channel ") + number;
            } else {
                button.helpText = (button.active ? "Hide Channel " : "Show Channel ") + number;
                button.accessibilityLabel = "Channel " + number + (button.active ? " Visible" : " Hidden");
            }
            made.push_back(std::move(button));
            x += w + g;
        }
        y += h + g;
    }
    return made;
}

} // namespace torvane
