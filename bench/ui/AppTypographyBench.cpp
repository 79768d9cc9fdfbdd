#include <benchmark/benchmark.h>

#include "ui/AppTypography.h"

namespace torvane {
namespace {

// The process's first registration, once, with nothing loaded before it. Must stay the first
// benchmark.
void BM_FirstRegistration(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppTypography::registerFontResources(embeddedFontResources()));
    }
}
BENCHMARK(BM_FirstRegistration)->Iterations(1)->Unit(benchmark::kMillisecond);

// Registration as the first use of the font makes it: validating and loading the three faces.
void BM_RegisterFontResources(benchmark::State& state) {
    for (auto _ : state) {
        const auto registration = AppTypography::registerFontResources(embeddedFontResources());
        if (!registration.available) {
            state.SkipWithError("registration failed");
            break;
        }
        benchmark::DoNotOptimize(registration);
    }
}
BENCHMARK(BM_RegisterFontResources)->Unit(benchmark::kMillisecond);

// A view asking for a font.
void BM_Font(benchmark::State& state) {
    AppTypography::font(13.0f);
    float size = 9.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppTypography::font(size, FontWeight::medium));
        size = size > 30.0f ? 9.0f : size + 0.5f;
    }
}
BENCHMARK(BM_Font);

void BM_TabularStringWidth(benchmark::State& state) {
    const auto font = AppTypography::font(13.0f, FontWeight::semibold);
    const juce::String text = "Ch 16  CC 74  127  -8192";
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.stringWidth(text));
    }
}
BENCHMARK(BM_TabularStringWidth);

} // namespace
} // namespace torvane
