#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "app/content/MonitoringStatus.h"
#include "app/toolbar/MonitoringStatusFrames.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using Kind = MonitoringStatus::Kind;

const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};

MonitoringStatusView pill(MonitoringStatus status, const char* title, bool attention, double boost, double phase) {
    MonitoringStatusView view;
    view.status = std::move(status);
    view.title = title;
    view.pulsePhase = phase;
    view.width = metrics.mediumScaled(242);
    view.emphasizesEmptyInput = attention;
    view.emptyInputAttentionBoost = boost;
    view.responsiveMetrics = metrics;
    return view;
}

// The toolbar's backdrop: the main view's header gradient, over a header of 44 points.
void paintHeader(juce::Graphics& g) {
    g.setGradientFill(juce::ColourGradient(juce::Colour::fromFloatRGBA(0.1f, 0.108f, 0.124f, 1.0f), 0.0f, 0.0f,
                                           MIDIPalette::dark075(), 0.0f, 44.0f, false));
    g.fillAll();
}

// What the window paints when the pill repaints alone: an image of the pill's area, the header
// beneath it (the pill stands at `at` in the header), then the pill, painted by `paint`.
template <typename Paint>
juce::Image pillArea(juce::Rectangle<int> area, juce::Point<int> at, Paint paint) {
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    {
        const juce::Graphics::ScopedSaveState state(g);
        g.setOrigin(-at);
        paintHeader(g);
    }
    paint(g);
    return image;
}

int largestDifference(const juce::Image& a, const juce::Image& b) {
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const auto p = a.getPixelAt(x, y);
            const auto q = b.getPixelAt(x, y);
            largest = std::max({largest, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                std::abs(p.getBlue() - q.getBlue())});
        }
    }
    return largest;
}

// A window's picture as JUCE paints an opaque component into it: the area cleared to transparent
// black first, then the component alone (nothing beneath an opaque component is painted).
template <typename Paint>
juce::Image windowArea(juce::Rectangle<int> area, Paint paint) {
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g(image);
    paint(g);
    return image;
}

bool everyPixelOpaque(const juce::Image& image) {
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (image.getPixelAt(x, y).getAlpha() != 255) return false;
        }
    }
    return true;
}

// Every look, at phases a breathing pill shows: the blitted frame is, pixel for pixel, what the window
// paints when the pill repaints alone, the header beneath it and the pill over it, whether blitted
// into a picture without alpha or copied straight into a window's picture.
TEST(MonitoringStatusFrames, ABlittedFrameIsThePillPaintedOverWhatLiesBeneath) {
    const MonitoringStatusView looks[] = {
        pill({Kind::idle, "No Input"}, "No Input", true, 0.0, 0),
        pill({Kind::idle, "No Input"}, "No Input", true, 1.0, 0),
        pill({Kind::monitoring, {}}, "Monitoring Keystation 88 MK3 Keyboard Controller", false, 0.0, 0),
        pill({Kind::waiting, "Waiting for MIDI"}, "Waiting for Keys", false, 0.0, 0),
        pill({Kind::standby, {}}, "Standby All Inputs", false, 0.0, 0),
    };
    const juce::Point<int> at(16, 8);
    const juce::Rectangle<int> area(0, 0, static_cast<int>(metrics.mediumScaled(242)), static_cast<int>(looks[0].height()));
    const MonitoringStatusFrames::Backdrop backdrop = [&](juce::Graphics& g) {
        g.setOrigin(-at);
        paintHeader(g);
    };
    for (const auto& look : looks) {
        MonitoringStatusFrames frames;
        for (const double seconds : {0.0, 0.2, 0.45, 0.7, 1.1, 0.2}) {
            auto shown = look;
            shown.pulsePhase = sampledStatusPulsePhase(look.status.kind, look.emphasizesEmptyInput, 760'000'000.0 + seconds);
            const auto direct = pillArea(area, at, [&](juce::Graphics& g) { shown.paint(g, area.toFloat()); });
            const auto blitted = pillArea(area, at, [&](juce::Graphics& g) { frames.paint(g, shown, area, backdrop); });
            EXPECT_EQ(largestDifference(direct, blitted), 0) << look.title << " at phase " << shown.pulsePhase;
            const auto copied = windowArea(area, [&](juce::Graphics& g) { frames.paint(g, shown, area, backdrop); });
            EXPECT_EQ(largestDifference(direct, copied), 0) << look.title << " in a window at phase " << shown.pulsePhase;
            EXPECT_TRUE(everyPixelOpaque(copied)) << look.title << " at phase " << shown.pulsePhase;
        }
    }
}

// A breathing pill keeps one image per phase it shows; a change of anything else draws them anew.
TEST(MonitoringStatusFrames, KeepsOneImagePerPhaseShown) {
    const juce::Rectangle<int> area(0, 0, 242, 28);
    juce::Image target(juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g(target);
    MonitoringStatusFrames frames;
    auto shown = pill({Kind::monitoring, {}}, "Monitoring Keys", false, 0.0, 0);
    std::set<double> phases;
    for (int ms = 0; ms < 5000; ms += 16) {
        shown.pulsePhase = sampledStatusPulsePhase(Kind::monitoring, false, 760'000'000.0 + ms / 1000.0);
        phases.insert(shown.pulsePhase);
        frames.paint(g, shown, area, paintHeader);
    }
    EXPECT_EQ(frames.keptFrames(), phases.size());
    EXPECT_LE(frames.keptFrames(), 12u);

    shown.title = "Monitoring Pads";
    frames.paint(g, shown, area, paintHeader);
    EXPECT_EQ(frames.keptFrames(), 1u);
    frames.backdropMayHaveChanged();
    frames.paint(g, shown, area, [](juce::Graphics& under) { under.fillAll(juce::Colours::black); });
    EXPECT_EQ(frames.keptFrames(), 1u) << "a new backdrop starts over";
}

// A frame that finds nothing changed beneath the pill blits its kept image: the backdrop is painted
// again only for a new size, a new scale or word that it may have changed, and the kept images stay
// where it turns out the same.
TEST(MonitoringStatusFrames, PaintsTheBackdropAgainOnlyWhenWhatLiesBeneathMayHaveChanged) {
    juce::Image target(juce::Image::ARGB, 300, 60, true, juce::SoftwareImageType());
    juce::Graphics g(target);
    MonitoringStatusFrames frames;
    auto shown = pill({Kind::monitoring, {}}, "Monitoring Keys", false, 0.0, 0);
    juce::Colour beneath = juce::Colours::darkgrey;
    int painted = 0;
    const MonitoringStatusFrames::Backdrop backdrop = [&](juce::Graphics& under) {
        ++painted;
        under.fillAll(beneath);
    };
    const auto breathe = [&](juce::Rectangle<int> area, int frameCount) {
        for (int frame = 0; frame < frameCount; ++frame) {
            shown.pulsePhase = sampledStatusPulsePhase(Kind::monitoring, false, 760'000'000.0 + frame * 0.08);
            frames.paint(g, shown, area, backdrop);
        }
    };
    const juce::Rectangle<int> area(0, 0, 242, 28);
    breathe(area, 50);
    EXPECT_EQ(painted, 1) << "a breathing pill over an unchanged backdrop";
    const auto kept = frames.keptFrames();
    EXPECT_GT(kept, 1u);

    frames.backdropMayHaveChanged();
    breathe(area, 50);
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(frames.keptFrames(), kept) << "the same pixels beneath keep the images";

    beneath = juce::Colours::black;
    frames.backdropMayHaveChanged();
    breathe(area, 1);
    EXPECT_EQ(painted, 3);
    EXPECT_EQ(frames.keptFrames(), 1u) << "other pixels beneath draw the images anew";
    EXPECT_EQ(target.getPixelAt(0, 0).getRed(), juce::Colours::black.getRed()) << "a corner shows what lies beneath";

    breathe(area.withWidth(200), 50);
    EXPECT_EQ(painted, 4) << "a new size";
    {
        const juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        breathe(area.withWidth(200), 50);
    }
    EXPECT_EQ(painted, 5) << "a new scale";
    EXPECT_EQ(frames.backdropsPainted(), 5u);
}

} // namespace
} // namespace torvane
