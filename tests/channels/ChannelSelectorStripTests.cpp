/*
 * Checks the strip of sixteen channel buttons in two parts. The model tests need no window: they
 * build a model from a mode, a layout, a width and a scale, then read its rows, sizes, colours and
 * texts. The component test gives such a model to the real strip, presses a button through its
 * mouse handlers, and checks that the channel is reported and that a new model updates the same
 * buttons.
 */
#include <gtest/gtest.h>

#include "app/channels/ChannelSelectorStrip.h"
#include "tests/support/JuceGuiTest.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using Model = ChannelSelectorStripModel;

// The scale the model arrives at does not follow base one to one: in the cases below 1.6 leads to
// 1.4 and 0.5 to 0.94.
ResponsiveMetrics scales(double base) {
    return ResponsiveMetrics{{ResponsiveMetrics::referenceSize.width * base, ResponsiveMetrics::referenceSize.height * base}, 1.0};
}

Model strip(Model::Layout layout, double width, double base = 1.0, Model::Mode mode = Model::Visibility{}) {
    return Model{std::move(mode), layout, width, scales(base)};
}

// One row needs 16 buttons of 30 and 15 gaps of 4, which is 540; at scale 1.4 that is 16 x 42 + 15
// x 5.6 = 756. In the two-row layout the buttons share the width: (344 - 7 x 4) / 8 = 39.5, while
// 200 would give 21.5 and is raised to 28. A single row that falls back to two does not stretch
// this way, so width 539 keeps buttons of 30.
TEST(ChannelSelectorStripModel, RowsAndButtonSizes) {
    const struct {
        const char* what;
        Model model;
        std::size_t rows;
        double buttonWidth;
        double gap;
    } cases[] = {
        {"one row fits at 540", strip(Model::Layout::singleRowWhenPossible, 540), 1, 30, 4},
        {"539 falls back to two rows of 30-point buttons", strip(Model::Layout::singleRowWhenPossible, 539), 2, 30, 4},
        {"medium scale 1.4 needs 756", strip(Model::Layout::singleRowWhenPossible, 756, 1.6), 1, 42, 5.6},
        {"medium scale 1.4 under 756", strip(Model::Layout::singleRowWhenPossible, 755.9, 1.6), 2, 42, 5.6},
        {"medium scale 0.94 keeps 30-point buttons", strip(Model::Layout::singleRowWhenPossible, 600, 0.5), 1, 30, 3.76},
        {"two rows fill 344", strip(Model::Layout::twoRows, 344), 2, 39.5, 4},
        {"two rows never below 28", strip(Model::Layout::twoRows, 200), 2, 28, 4},
        {"two rows even when one would fit", strip(Model::Layout::twoRows, 2000), 2, (2000 - 28) / 8.0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.model.rows().size(), c.rows);
        EXPECT_NEAR(c.model.buttonWidth(), c.buttonWidth, 1e-9);
        EXPECT_NEAR(c.model.gap(), c.gap, 1e-9);
        const auto buttons = c.model.buttons();
        // Index 8 is channel 9. In one row at scale 1 it starts at 8 x 34 = 272, in two rows at 0.
        ASSERT_EQ(buttons.size(), 16u);
        // Channel order, row by row; the second row starts at channel 9 under channel 1.
        EXPECT_NEAR(buttons[8].frame.getX(), c.rows == 1 ? 8 * (c.buttonWidth + c.gap) : 0.0, 1e-3);
    }
    // Two rows of 22 with one gap of 4 make 48.
    EXPECT_NEAR(strip(Model::Layout::twoRows, 344).height(), 2 * 22 + 4, 1e-9);
}

TEST(ChannelSelectorStripModel, LooksAndTextsByMode) {
    // With visibility the help text names what a click will do, while the accessibility label
    // tells the present state, so a visible channel reads "Hide" in one and "Visible" in the
    // other.
    const auto visibility = strip(Model::Layout::singleRowWhenPossible, 540, 1.0, Model::Visibility{{1, 3}}).buttons();
    for (const auto& button : visibility) {
        const bool visible = button.channel == 1 || button.channel == 3;
        const std::string n = std::to_string(button.channel);
        EXPECT_EQ(button.active, visible) << n;
        EXPECT_EQ(button.helpText, (visible ? "Hide Channel " : "Show Channel ") + n);
        EXPECT_EQ(button.accessibilityLabel, "Channel " + n + (visible ? " Visible" : " Hidden"));
        EXPECT_EQ(button.background, visible ? MIDIPalette::green086().withMultipliedAlpha(0.88f)
                                             : juce::Colours::white.withAlpha(0.055f));
        EXPECT_EQ(button.text, visible ? juce::Colours::black.withAlpha(0.88f) : MIDIPalette::white92());
        EXPECT_EQ(button.label, n);
    }
    // Inspection has exactly one active channel. Its help text is the same for active and inactive
    // buttons; only the accessibility label tells them apart.
    const auto inspection = strip(Model::Layout::twoRows, 344, 1.0, Model::Inspection{5}).buttons();
    for (const auto& button : inspection) {
        const std::string n = std::to_string(button.channel);
        EXPECT_EQ(button.active, button.channel == 5);
        EXPECT_EQ(button.helpText, "Inspect Channel " + n);
        EXPECT_EQ(button.accessibilityLabel, (button.channel == 5 ? "Inspecting Channel " : "Inspect Channel ") + n);
        EXPECT_EQ(button.border, button.channel == 5 ? MIDIPalette::green086().withMultipliedAlpha(0.95f)
                                                      : juce::Colours::white.withAlpha(0.13f));
    }
}

class ChannelSelectorStripTest : public testing::JuceGuiTest {};

TEST_F(ChannelSelectorStripTest, AClickReportsItsChannelAndNoButtonTakesFocus) {
    ChannelSelectorStrip component;
    component.setSize(540, 22);
    component.setModel(strip(Model::Layout::singleRowWhenPossible, 540, 1.0, Model::Visibility{{2}}));
    int pressed = 0;
    component.onSelect = [&](int channel) { pressed = channel; };

    // The reference is kept across the second setModel below, so the strip has to update its
    // buttons in place and not rebuild them.
    juce::Button& seven = component.buttonFor(7);
    // Six buttons of 30 with their gaps of 4 come before it, so it starts at 204.
    EXPECT_EQ(seven.getBounds(), juce::Rectangle<int>(6 * 34, 0, 30, 22));
    EXPECT_EQ(seven.getTooltip(), "Show Channel 7");
    EXPECT_EQ(seven.getTitle(), "Channel 7 Hidden");
    EXPECT_FALSE(seven.getWantsKeyboardFocus());

    const juce::Point<float> centre = seven.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys::leftButtonModifier,
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &seven, &seven, juce::Time::getCurrentTime(), centre,
                                 juce::Time::getCurrentTime(), 1, false);
    juce::Component& target = seven;  // the mouse handlers are public on a component
    target.mouseDown(press);
    // A JUCE button clicks on release by default, and only with the pointer still over it, so the
    // release repeats the centre position.
    target.mouseUp(press.withNewPosition(centre));
    EXPECT_EQ(pressed, 7);

    // A new model retitles the buttons.
    component.setModel(strip(Model::Layout::singleRowWhenPossible, 540, 1.0, Model::Visibility{{7}}));
    EXPECT_EQ(seven.getTooltip(), "Hide Channel 7");
}

} // namespace
} // namespace torvane
