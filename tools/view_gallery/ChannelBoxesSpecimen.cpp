/*
 * Paints a table of channel boxes, one row per fixture state and one column per size. The
 * constructor sizes the component from the same gap and sizes that paint steps through, so the two
 * must change together. Each box is modelled anew in paint at the fixed time fixtures::now, so
 * ages do not depend on the real clock.
 */
#include "tools/view_gallery/ChannelBoxesSpecimen.h"

#include "app/channels/ChannelBoxPainting.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

constexpr float gap = 12.0f;
constexpr LayoutSize sizes[] = {{100, 110}, {100, 140}, {120, 200}, {180, 330}};

struct State {
    ChannelState channel;
    std::optional<std::string> label;
    bool guitar = false;
    ChannelMeterValues meters;
};

std::vector<State> states() {
    ChannelMeterValues busyMeters{-2400, 90, fixtures::controllerValues()};
    return {{fixtures::empty(1), std::nullopt, false, {}},
            {fixtures::busy(2), "Lead Synth", false, busyMeters},
            {fixtures::held(3), "Keys", false, {}},
            {fixtures::idle(4), "E string", true, {}}};
}

} // namespace

ChannelBoxesSpecimen::ChannelBoxesSpecimen() {
    float width = gap;
    for (const auto size : sizes) width += static_cast<float>(size.width) + gap;
    // Four rows, each as tall as the tallest size: 12 + 4 * (330 + 12) = 1380. A fifth state or a
    // taller size needs new numbers here and in the row step in paint.
    const float height = gap + 4.0f * (330.0f + gap);
    setSize(static_cast<int>(width), static_cast<int>(height));
}

void ChannelBoxesSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark035());
    float y = gap;
    for (const State& state : states()) {
        float x = gap;
        for (const auto size : sizes) {
            ChannelViewInputs inputs;
            inputs.channel = state.channel;
            inputs.label = state.label;
            inputs.labelIsGuitar = state.guitar;
            // Three controllers leave room for the event lists; the idle row shows all ten.
            inputs.watchedControllers = fixtures::tenControllers();
            // Indexes 0, 2 and 5 pick controllers 1, 7 and 64. The braces copy the three
            // definitions before the assignment replaces the vector they come from.
            if (!state.guitar) inputs.watchedControllers = {inputs.watchedControllers[0], inputs.watchedControllers[2], inputs.watchedControllers[5]};
            inputs.usesInactivePanelState = true;
            inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
            const auto box = ChannelBox::model(inputs, state.meters, size, fixtures::now);
            // Restores the origin after each box; otherwise the offsets would add up from one box
            // to the next.
            juce::Graphics::ScopedSaveState saved(g);
            g.setOrigin(juce::Point<float>(x, y).toInt());
            paintChannelBox(g, box);
            x += static_cast<float>(size.width) + gap;
        }
        y += 330.0f + gap;
    }
}

} // namespace torvane
