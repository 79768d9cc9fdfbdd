/*
 * Times the sixteen-channel panel at 2204 by 760 in stages: building its model, painting all of
 * it, and repainting a single card. A last benchmark fills similar shapes with plain JUCE calls,
 * as a floor to hold the painting times against. The first three share the busy channel states,
 * which are set up before the loop and stay the same throughout.
 */
#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "audiounit/panels/MultiChannelMonitorView.h"
#include "audiounit/panels/MultiChannelPainting.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"

namespace torvane {
namespace {

// Sixteen channels, every one busy a moment ago: ten controllers, full event lists.
struct SixteenBusyChannels {
    std::map<std::int64_t, ChannelState> states;
    MultiChannelMonitorInputs inputs;

    SixteenBusyChannels() {
        // Channels are keyed from 1 to 16, not from 0.
        for (std::int64_t channel = 1; channel <= 16; ++channel) states.emplace(channel, fixtures::busy(channel));
        inputs = MultiChannelPanelSpecimen::inputs(states, 16, MultiChannelMonitorLayout::horizontal,
                                                   760 - MultiChannelMonitorModel::panelHeightFor(0.0), true);
        // Set after the assignment above, which replaces the whole of inputs and would drop the
        // controllers.
        inputs.meters.watchedControllers = fixtures::tenControllers();
    }
};

void BM_SixteenColumnPanelModel(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    SixteenBusyChannels channels;
    for (auto _ : state) benchmark::DoNotOptimize(MultiChannelMonitorModel::make(channels.inputs, 2204));
}
BENCHMARK(BM_SixteenColumnPanelModel)->Unit(benchmark::kMicrosecond);

void BM_PaintSixteenColumnPanel(benchmark::State& state) {
    // Declared first so that it is destroyed last: JUCE must still be running when the view and
    // the image go.
    juce::ScopedJuceInitialiser_GUI juce;
    SixteenBusyChannels channels;
    MultiChannelMonitorView view;
    view.setBounds(0, 0, 2204, 760);
    view.setInputs(channels.inputs);
    juce::Image image(juce::Image::ARGB, 2204, 760, true);
    for (auto _ : state) {
        // The image is not cleared between iterations, so translucent pixels blend over those of
        // the previous pass; the work stays the same.
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_PaintSixteenColumnPanel)->Unit(benchmark::kMillisecond);

// One card repainted as its component does after a drain: the kept backdrop and the content.
void BM_RepaintOneColumnCard(benchmark::State& state) {
    juce::ScopedJuceInitialiser_GUI juce;
    SixteenBusyChannels channels;
    MultiChannelMonitorView view;
    view.setBounds(0, 0, 2204, 760);
    view.setInputs(channels.inputs);
    // Taken after the bounds and inputs are set, since the image below gets its size from the
    // card.
    auto* card = view.card(1);
    juce::Image image(juce::Image::ARGB, card->getWidth(), card->getHeight(), true);
    for (auto _ : state) {
        juce::Graphics g(image);
        card->paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_RepaintOneColumnCard)->Unit(benchmark::kMicrosecond);

// What JUCE's software renderer takes for the pixels alone: the panel's gradient and sixteen
// translucent cards with their three boxes, no text, meters or glow.
void BM_JuceFloorSixteenTranslucentCards(benchmark::State& state) {
    juce::Image image(juce::Image::ARGB, 2204, 760, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff181a1d), 0, 0, juce::Colour(0xff0e0f10), 2204, 760, false));
        g.fillRoundedRectangle(0, 0, 2204, 760, 8);
        for (int i = 0; i < 16; ++i) {
            // Cards are 120 wide with gaps of 8. The last one, i = 15, starts at 146 + 1920 = 2066
            // and ends at 2186, inside the 2204 of the panel.
            const juce::Rectangle<float> card(146.0f + static_cast<float>(i) * 128.0f, 28.0f, 120.0f, 726.0f);
            g.setColour(juce::Colours::green.withAlpha(0.1f));
            g.fillRoundedRectangle(card, 9.0f);
            g.setColour(juce::Colours::black.withAlpha(0.2f));
            // The three boxes cover y 75 to 107, 453 to 749 and 111 to 169. They do not overlap,
            // so a pixel takes at most the gradient, the card and one box.
            g.fillRoundedRectangle(card.withHeight(32).translated(0, 47), 4.0f);
            g.fillRoundedRectangle(card.withTrimmedTop(420).reduced(5.0f), 7.0f);
            g.setColour(juce::Colours::white.withAlpha(0.04f));
            g.fillRoundedRectangle(card.withHeight(58).translated(0, 83), 6.0f);
        }
    }
}
BENCHMARK(BM_JuceFloorSixteenTranslucentCards)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane
