/*
 * Keeps sixteen long-lived buttons in step with a plain model. The constructor builds them once
 * and ties each click to onSelect; setModel then moves and restyles those same buttons. A press
 * only reports its channel, and the look stays as it is until the owner passes in a new model.
 */
#include "app/channels/ChannelSelectorStrip.h"

#include "ui/AppTypography.h"

namespace torvane {

class ChannelSelectorStrip::ChannelButton final : public juce::Button {
public:
    explicit ChannelButton(int channel) : juce::Button(juce::String(channel)) {
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
    }

    // True when the look changed.
    bool setLook(const ChannelSelectorStripModel::Button& look) {
        // Equality covers the frame and channel too, so a button that only moved also counts as
        // changed.
        if (look == look_) return false;
        look_ = look;
        setTooltip(juce::String::fromUTF8(look.helpText.c_str()));
        setTitle(juce::String::fromUTF8(look.accessibilityLabel.c_str()));
        return true;
    }

    // Clicks in the cut-off corners miss the button: the point (0, 0) lies outside the rounding.
    bool hitTest(int x, int y) override {
        juce::Path shape;
        shape.addRoundedRectangle(getLocalBounds().toFloat(), ChannelSelectorStripModel::Button::cornerRadius);
        return shape.contains(static_cast<float>(x), static_cast<float>(y));
    }

    void paintButton(juce::Graphics& g, bool, bool) override {
        const auto area = getLocalBounds().toFloat().reduced(0.5f);
        const float radius = ChannelSelectorStripModel::Button::cornerRadius;
        g.setColour(look_.background);
        g.fillRoundedRectangle(area, radius);
        g.setColour(look_.border);
        g.drawRoundedRectangle(area, radius, 1.0f);
        g.setColour(look_.text);
        AppTypography::font(look_.fontSize, FontWeight::bold)
            .drawText(g, juce::String(look_.label), getLocalBounds().toFloat(), juce::Justification::centred);
    }

private:
    ChannelSelectorStripModel::Button look_;
};

ChannelSelectorStrip::ChannelSelectorStrip() {
    setWantsKeyboardFocus(false);
    for (int channel = 1; channel <= 16; ++channel) {
        auto button = std::make_unique<ChannelButton>(channel);
        // onSelect is read at click time, so it may be assigned after construction or left empty.
        button->onClick = [this, channel] {
            if (onSelect) onSelect(channel);
        };
        addAndMakeVisible(*button);
        buttons_[static_cast<std::size_t>(channel - 1)] = std::move(button);
    }
}

// Defined here because destroying the unique_ptrs needs the complete ChannelButton type.
ChannelSelectorStrip::~ChannelSelectorStrip() = default;

void ChannelSelectorStrip::setModel(const ChannelSelectorStripModel& model) {
    model_ = model;
    for (const auto& look : model_.buttons()) {
        ChannelButton& button = *buttons_[static_cast<std::size_t>(look.channel - 1)];
        button.setBounds(look.frame.getSmallestIntegerContainer());
        if (button.setLook(look)) button.repaint();
    }
}

// Unlike the unchecked index in setModel, at() throws for channels outside 1 to 16.
juce::Button& ChannelSelectorStrip::buttonFor(int channel) { return *buttons_.at(static_cast<std::size_t>(channel - 1)); }

} // namespace torvane
