/*
 * Measures what drawing busy channels costs, split into building the models and painting them into
 * an offscreen image. The painting benchmarks make their models before the timed loop, except the
 * last, which rebuilds a box on each pass and repaints just the rows that differ. A benchmark with
 * bare gradient panels gives a baseline to hold the strip painting against. All the channel models
 * start from the same busy inputs, meter values and fixed time, so runs differ only in size,
 * layout and the value being changed.
 */
#include <benchmark/benchmark.h>

#include "app/channels/ChannelBoxPainting.h"
#include "app/channels/ChannelStackRowPainting.h"
#include "app/channels/DashboardLabelRail.h"
#include "tools/view_gallery/ChannelFixtures.h"

namespace torvane {
namespace {

const ResponsiveMetrics base{ResponsiveMetrics::referenceSize, 1.0};

// A busy channel: ten watched controllers with values, a bend, pressure, three held notes and the
// fullest event list.
ChannelViewInputs busyInputs(std::int64_t channel, bool strip) {
    ChannelViewInputs inputs;
    inputs.channel = fixtures::busy(channel);
    for (const std::uint8_t note : {60, 64, 67}) fixtures::play(inputs.channel, {0x90, note, 100});
    inputs.watchedControllers = fixtures::tenControllers();
    // Strips leave out their own row labels because the rail beside them draws these once for the
    // whole row.
    inputs.showsDashboardRowLabels = !strip;
    inputs.usesInactivePanelState = true;
    inputs.responsiveMetrics = base;
    return inputs;
}

const ChannelMeterValues busyMeters{-2400, 90, fixtures::controllerValues()};

void BM_BusyChannelBoxModel(benchmark::State& state) {
    const auto inputs = busyInputs(1, false);
    for (auto _ : state) {
        auto box = ChannelBox::model(inputs, busyMeters, {220, 700}, fixtures::now);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_BusyChannelBoxModel)->Unit(benchmark::kMicrosecond);

// The rail and the strips share one set of metrics, so that their rows are laid out for the same
// height and width.
void BM_PaintSixteenStripsWithRail(benchmark::State& state) {
    const double strip = 120;
    const double height = 540;
    std::vector<ChannelBoxModel> boxes;
    std::vector<ChannelState> channels;
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        auto inputs = busyInputs(channel, true);
        inputs.rowDataFlags = ChannelRowDataFlags{true, true};
        channels.push_back(inputs.channel);
        boxes.push_back(ChannelBox::model(inputs, busyMeters, {strip, height}, fixtures::now));
    }
    const ChannelBoxMetrics metrics{{strip, height}, true, base};
    const auto data = ChannelRowData::of(channels, {});
    const HorizontalDashboardLabelRail rail{
        HorizontalDashboardLabelRail::rowsFor(data, fixtures::tenControllers(), WatchedCCLabelStyle::namesAndCCNumbers,
                                              metrics),
        metrics, true, true};
    const auto railModel = rail.model(132);
    // The width is 12 + 132 + 8 for margin, rail and gap, then fifteen steps of 128, a last strip
    // of 120 and a margin of 12, which makes 2,204.
    juce::Image image(juce::Image::ARGB, 2204, 560, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        {
            // Moving the origin adds to the current one, so the saved state must be restored
            // before the next item is placed.
            juce::Graphics::ScopedSaveState saved(g);
            g.setOrigin({12, 10});
            paintDashboardLabelRail(g, railModel);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            juce::Graphics::ScopedSaveState saved(g);
            // Strip 0 starts at x = 152 and strip 15 at 2,072, leaving 8 pixels between
            // neighbours.
            g.setOrigin({12 + 132 + 8 + static_cast<int>(i) * 128, 10});
            paintChannelBox(g, boxes[i]);
        }
    }
}
BENCHMARK(BM_PaintSixteenStripsWithRail)->Unit(benchmark::kMillisecond);

// The floor under the strip row: JUCE's software renderer filling the background and sixteen
// rounded panels with their diagonal gradient, nothing else.
void BM_JuceSixteenGradientPanelsOnly(benchmark::State& state) {
    juce::Image image(juce::Image::ARGB, 2204, 560, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        for (int i = 0; i < 16; ++i) {
            // The same positions and sizes as the strips in the benchmark above, so the two times
            // can be compared.
            const juce::Rectangle<float> panel(152.0f + static_cast<float>(i) * 128.0f, 10.0f, 120.0f, 540.0f);
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xff181a1c), panel.getTopLeft(), juce::Colour(0xff0e0f10),
                                                   panel.getBottomRight(), false));
            g.fillRoundedRectangle(panel.reduced(0.5f), 8.0f);
        }
    }
}
BENCHMARK(BM_JuceSixteenGradientPanelsOnly)->Unit(benchmark::kMillisecond);

// Sixteen rows of 75 pixels at a pitch of 76 leave a one-pixel gap; the last covers 1,142 to
// 1,217, and 2 more pixels below give the image height of 1,219.
void BM_PaintSixteenStackRows(benchmark::State& state) {
    std::vector<ChannelStackRowModel> rows;
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        rows.push_back(ChannelStackRow::model(busyInputs(channel, false), busyMeters, {1249, 75}, fixtures::now));
    }
    juce::Image image(juce::Image::ARGB, 1273, 1219, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            juce::Graphics::ScopedSaveState saved(g);
            g.setOrigin({12, 2 + static_cast<int>(i) * 76});
            paintChannelStackRow(g, rows[i]);
        }
    }
}
BENCHMARK(BM_PaintSixteenStackRows)->Unit(benchmark::kMillisecond);

// What a published controller value costs one box: the model made anew, the changed row found
// and painted within its own rectangle.
void BM_ChannelBoxAfterAMeterChange(benchmark::State& state) {
    const auto inputs = busyInputs(1, true);
    auto meters = busyMeters;
    auto shown = ChannelBox::model(inputs, meters, {120, 540}, fixtures::now);
    juce::Image image(juce::Image::ARGB, 120, 540, true);
    std::int64_t value = 0;
    for (auto _ : state) {
        // The value goes 1, 2, up to 127, then 0, so it stays a valid controller value and each
        // pass differs from the one before.
        meters.controllers.set(7, value = (value + 1) % 128);
        auto next = ChannelBox::model(inputs, meters, {120, 540}, fixtures::now);
        juce::Rectangle<int> dirty;
        // Rows are compared by index, which needs both models to have the same number of rows; the
        // inputs stay fixed and only a meter value changes between them.
        for (std::size_t i = 0; i < next.noteSection.rows.size(); ++i) {
            if (next.noteSection.rows[i] != shown.noteSection.rows[i]) {
                // Rounding outward keeps the partly covered pixels at a row's edges inside the
                // repaint. The union ignores the empty rectangle it starts from.
                dirty = dirty.getUnion(next.noteSection.rows[i].area.getSmallestIntegerContainer());
            }
        }
        juce::Graphics g(image);
        // The whole box is painted, but the clip confines drawing to the changed rows; the image
        // keeps its other pixels from pass to pass.
        g.reduceClipRegion(dirty);
        paintChannelBox(g, next);
        // The new model becomes the baseline for the next comparison, and is moved only after
        // painting has finished with it.
        shown = std::move(next);
    }
}
BENCHMARK(BM_ChannelBoxAfterAMeterChange)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
