#include <benchmark/benchmark.h>

#include "ui/layout/ChannelBoxMetrics.h"

#include <array>

#include "app/layout/MainWindowLayoutPlan.h"
#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {
namespace {

// Snapshots of every layout, with and without the log.
std::array<MainWindowLayoutSnapshot, 8> snapshots() {
    std::array<MainWindowLayoutSnapshot, 8> result{};
    for (std::size_t i = 0; i < result.size(); ++i) {
        auto& s = result[i];
        s.windowSize = {900.0 + 97.0 * static_cast<double>(i), 600.0 + 41.0 * static_cast<double>(i)};
        s.layoutMode = i % 2 == 0 ? ChannelGridLayout::twoByEight : ChannelGridLayout::channelStack;
        s.visibleChannelCount = std::array{16, 16, 1, 1, 4, 9, 0, 2}[i];
        s.showGlobalLog = i % 3 != 0;
        s.showChannelEventLists = true;
        s.showsEmptyDeviceBanner = i == 5;
        const ResponsiveMetrics metrics{s.windowSize, 1.0};
        s.responsiveMediumScale = metrics.mediumScale();
        s.responsiveUtilityScale = metrics.utilityScale();
    }
    return result;
}

// What the main view asks of a fresh plan on one layout pass.
void BM_MainViewLayoutPass(benchmark::State& state) {
    const auto inputs = snapshots();
    std::size_t i = 0;
    for (auto _ : state) {
        const MainWindowLayoutPlan plan{inputs[i++ % inputs.size()], MainWindowLayoutSpec{}};
        benchmark::DoNotOptimize(plan.contentSize());
        benchmark::DoNotOptimize(plan.globalLogWidth());
        benchmark::DoNotOptimize(plan.gridWidth());
        benchmark::DoNotOptimize(plan.inspectorColumnWidth());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MainViewLayoutPass);

// What the window accessor asks when it fits and limits the window.
void BM_WindowSizes(benchmark::State& state) {
    const auto inputs = snapshots();
    std::size_t i = 0;
    for (auto _ : state) {
        const MainWindowLayoutPlan plan{inputs[i++ % inputs.size()], MainWindowLayoutSpec{}};
        benchmark::DoNotOptimize(plan.fittingWindowSize());
        benchmark::DoNotOptimize(plan.minimumWindowSize());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowSizes);

// Plans of those snapshots, built once.
std::array<MainWindowLayoutPlan, 8> builtPlans() {
    std::array<MainWindowLayoutPlan, 8> plans;
    const auto inputs = snapshots();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        plans[i].snapshot = inputs[i];
    }
    return plans;
}

// One evaluation of a plan already built: the window size it fits.
void BM_FittingWindowSize(benchmark::State& state) {
    const auto plans = builtPlans();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plans[i++ % plans.size()].fittingWindowSize());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FittingWindowSize);

// One evaluation of a plan already built: the width left for the channels.
void BM_GridWidth(benchmark::State& state) {
    const auto plans = builtPlans();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plans[i++ % plans.size()].gridWidth());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridWidth);

// The three scales of one container size.
void BM_ResponsiveScales(benchmark::State& state) {
    double width = 372;
    for (auto _ : state) {
        const ResponsiveMetrics metrics{{width, 780}, 1.0};
        benchmark::DoNotOptimize(metrics.baseScale());
        benchmark::DoNotOptimize(metrics.mediumScale());
        benchmark::DoNotOptimize(metrics.utilityScale());
        width = width > 2400 ? 372 : width + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResponsiveScales);

// A million channel box metrics evaluated, each of a new size: the note section's height, the
// deepest of the sizes (it takes the size class, the panel table, the note block and the rows).
void BM_MillionChannelBoxMetrics(benchmark::State& state) {
    const ResponsiveMetrics scales{ResponsiveMetrics::referenceSize, 1.0};
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            const ChannelBoxMetrics metrics{{80.0 + i % 200, 100.0 + i % 400}, true, scales};
            sum += metrics.noteSectionHeight(4);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MillionChannelBoxMetrics)->Unit(benchmark::kMillisecond);

// The same million sizes, each with every size a box asks for when it is laid out.
void BM_MillionChannelBoxLayouts(benchmark::State& state) {
    const ResponsiveMetrics scales{ResponsiveMetrics::referenceSize, 1.0};
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            const ChannelBoxMetrics metrics{{80.0 + i % 200, 100.0 + i % 400}, true, scales};
            sum += metrics.noteSectionHeight(4) + metrics.headerHeight() + metrics.dashboardLabelWidth() +
                   metrics.visibleEventCount(metrics.size.height / 2.0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_MillionChannelBoxLayouts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace torvane
