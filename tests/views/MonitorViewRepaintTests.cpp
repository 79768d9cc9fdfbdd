#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // tests/support/WindowPixels.h reads the window through Xlib
#include <gtest/gtest.h>

#include <optional>

#include "audiounit/views/AUv3MonitorView.h"
#include "tests/support/ExposeWatch.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/PaintSpy.h"
#include "tests/support/WindowPixels.h"
#include "tools/view_gallery/GatheredRepaints.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {
namespace {

// The editor's whole view on screen inside a frame that notes every area the window repaints:
// whatever part of the view repaints, the frame's paintOverChildren sees its clip.
class RepaintProbe final : public juce::Component {
public:
    RepaintProbe(InspectorStoreRig& rig, int width, int height)
        : view(AUv3MonitorView::Services{rig.store(), rig.scheduler(), {}}) {
        setOpaque(true);
        view.setBounds(0, 0, width, height);
        addAndMakeVisible(view);
        setBounds(0, 0, width, height);
        addToDesktop(0);
        setVisible(true);
        exposes.emplace(*this);
    }
    ~RepaintProbe() override { removeFromDesktop(); }

    void paint(juce::Graphics&) override {}
    void paintOverChildren(juce::Graphics& g) override { repainted.push_back(g.getClipBounds()); }

    // Until the first paints are over (a busy machine delivers exposes late).
    void settle() {
        testing::runMessageLoop(200);
        for (int i = 0; i < 30 && !repainted.empty(); ++i) {
            repainted.clear();
            testing::runMessageLoop(150);
        }
        repainted.clear();
    }
    // The areas repainted after `change`, in the view's coordinates.
    std::vector<juce::Rectangle<int>> repaintsOf(const std::function<void()>& change) {
        repainted.clear();
        change();
        testing::runMessageLoop(250);
        return repainted;
    }

    AUv3MonitorView view;
    std::vector<juce::Rectangle<int>> repainted;
    std::optional<testing::ExposeWatch> exposes;
};

juce::Rectangle<int> boundsInView(juce::Component& part, AUv3MonitorView& view) {
    return view.getLocalArea(&part, part.getLocalBounds());
}

std::string describe(const std::vector<juce::Rectangle<int>>& areas) {
    std::string text;
    for (const auto& area : areas) text += area.toString().toStdString() + "; ";
    return text.empty() ? "nothing" : text;
}

bool allInside(const std::vector<juce::Rectangle<int>>& areas, juce::Rectangle<int> bounds) {
    return std::all_of(areas.begin(), areas.end(), [&](const auto& area) { return bounds.contains(area); });
}

class MonitorViewRepaintTest : public testing::JuceGuiTest {};

// An expose from the X server (another test's window on the shared display went from over the
// probe's) repaints everything; a view that repaints more than it should does so every time. So a
// check passes once of three tries, and a try the server exposed the window in does not count (of
// at most twelve).
template <typename Check>
::testing::AssertionResult withinThreeTries(RepaintProbe& probe, Check check) {
    int attempt = 0;
    int unexposed = 0;
    for (; attempt < 12 && unexposed < 3; ++attempt) {
        probe.exposes->exposedSinceAsked();
        const bool passed = check(attempt);
        if (probe.exposes->exposedSinceAsked()) continue;
        if (passed) return ::testing::AssertionSuccess();
        ++unexposed;
    }
    return ::testing::AssertionFailure() << attempt - unexposed << " of " << attempt << " tries had an expose; ";
}

TEST_F(MonitorViewRepaintTest, AControllerChangeOnOneChannelRepaintsOnlyThatChannelsCard) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix16);
    for (std::uint8_t channel = 0; channel < 16; ++channel) rig.play({static_cast<std::uint8_t>(0xB0 | channel), 7, 40});
    rig.wait(6.0);  // every channel idle: none changes its look while the test plays
    rig.play({0xB2, 7, 50});
    RepaintProbe probe(rig, 2204, 760);
    probe.settle();
    auto* card = probe.view.matrixPanel().card(3);
    ASSERT_NE(card, nullptr);
    const auto cardBounds = boundsInView(*card, probe.view);
    std::vector<juce::Rectangle<int>> areas;
    EXPECT_TRUE(withinThreeTries(probe, [&](int attempt) {
        areas = probe.repaintsOf([&] { rig.play({0xB2, 7, static_cast<std::uint8_t>(90 + attempt)}); });
        return !areas.empty() && allInside(areas, cardBounds);
    })) << "channel 3's card is " << cardBounds.toString() << ", repainted: " << describe(areas);
}

TEST_F(MonitorViewRepaintTest, AControllerChangeInTheInspectorRepaintsOnlyThePanel) {
    InspectorStoreRig rig(AUv3ProductVariant::inspector);
    rig.play({0xB0, 7, 40});
    RepaintProbe probe(rig, 400, 900);
    probe.settle();
    const auto panel = boundsInView(probe.view.inspectorPanel(), probe.view);
    std::vector<juce::Rectangle<int>> areas;
    EXPECT_TRUE(withinThreeTries(probe, [&](int attempt) {
        areas = probe.repaintsOf([&] { rig.play({0xB0, 7, static_cast<std::uint8_t>(90 + attempt)}); });
        return !areas.empty() && allInside(areas, panel);
    })) << "the panel is " << panel.toString() << ", repainted: " << describe(areas);
}

TEST_F(MonitorViewRepaintTest, AQuietSecondRepaintsOnlyTheBreathingPill) {
    for (const auto variant : {AUv3ProductVariant::matrix16, AUv3ProductVariant::inspector}) {
        InspectorStoreRig rig(variant);
        RepaintProbe probe(rig, variant == AUv3ProductVariant::inspector ? 400 : 2204, 760);
        probe.settle();
        ASSERT_TRUE(probe.view.statusPill().model().waiting);
        const auto pill = boundsInView(probe.view.statusPill(), probe.view);
        std::vector<juce::Rectangle<int>> areas;
        std::uint64_t put = 0;
        EXPECT_TRUE(withinThreeTries(probe, [&](int) {
            const auto putBefore = probe.view.statusPill().picturesPut();
            areas = probe.repaintsOf([&] {
                // A second of drains and pill ticks, in frames.
                for (int tick = 0; tick < 20; ++tick) {
                    rig.wait(0.05);
                    testing::runMessageLoop(20);
                }
            });
            // The pill's breaths show, repainted or put straight onto the window, at most once per
            // sampled phase (a step of about 0.08 s).
            put = probe.view.statusPill().picturesPut() - putBefore;
            const auto shown = areas.size() + put;
            return shown > 0 && allInside(areas, pill) && shown <= 13;
        })) << "the pill is " << pill.toString() << ", put " << put << " times, repainted " << areas.size() << " times: " << describe(areas);
    }
}

// An editor of a build on screen and settled, its pill breathing (waiting for host MIDI).
struct BreathingEditor {
    explicit BreathingEditor(AUv3ProductVariant variant)
        : rig(variant), probe(rig, variant == AUv3ProductVariant::inspector ? 400 : 920, 760) {
        probe.settle();
    }
    StatusPillView& pill() { return probe.view.statusPill(); }
    // Breaths of the pill (its tick's 0.08 s each), each followed by the message loop for a while.
    void breathe(int ticks, int milliseconds) {
        for (int tick = 0; tick < ticks; ++tick) {
            rig.wait(0.08);
            testing::runMessageLoop(milliseconds);
        }
    }
    InspectorStoreRig rig;
    RepaintProbe probe;
};

// The breathing pill keeps each look it showed as a picture, and a picture is exactly what the pill
// drawn in place over its card shows (its edges' rounding included).
TEST_F(MonitorViewRepaintTest, TheBreathingPillReusesPicturesThatMatchThePillDrawnInPlace) {
    for (const auto variant : {AUv3ProductVariant::matrix, AUv3ProductVariant::inspector}) {
        BreathingEditor editor(variant);
        auto& rig = editor.rig;
        auto& probe = editor.probe;
        auto& pill = editor.pill();
        ASSERT_TRUE(pill.model().waiting);
        editor.breathe(80, 5);  // three cycles of breathing, frame by frame
        testing::runMessageLoop(100);
        EXPECT_LE(pill.picturesDrawn(), StatusPillModel::breathingSteps + 2);

        for (int phase = 0; phase < 3; ++phase) {
            rig.wait(0.3);
            const auto kept = probe.view.createComponentSnapshot(probe.view.getLocalBounds(), true, 1.0f);
            StatusPillView drawn;  // the same model drawn in place, without a backdrop
            drawn.setModel(pill.model());
            auto* header = pill.getParentComponent();
            const auto bounds = pill.getBounds();
            header->removeChildComponent(&pill);
            drawn.setBounds(bounds);
            header->addAndMakeVisible(drawn, 0);
            const auto inPlace = probe.view.createComponentSnapshot(probe.view.getLocalBounds(), true, 1.0f);
            header->removeChildComponent(&drawn);
            header->addAndMakeVisible(pill, 0);
            int differing = 0;
            for (int y = 0; y < kept.getHeight(); ++y) {
                for (int x = 0; x < kept.getWidth(); ++x) differing += kept.getPixelAt(x, y) != inPlace.getPixelAt(x, y) ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << "phase " << phase;
        }
    }
}

// Once its looks are kept, the breathing pill goes straight onto the window without a repaint, and
// the window then shows what a whole paint of the view shows there.
TEST_F(MonitorViewRepaintTest, KeptBreathsGoStraightOntoTheWindowAsAWholePaintShowsThem) {
    for (const auto variant : {AUv3ProductVariant::matrix, AUv3ProductVariant::inspector}) {
        BreathingEditor editor(variant);
        auto& probe = editor.probe;
        auto& pill = editor.pill();
        ASSERT_TRUE(pill.model().waiting);
        // Each breath given the time for a frame: a look is kept once it was painted.
        const auto breathe = [&](int ticks) { editor.breathe(ticks, 20); };
        breathe(120);  // cycles enough for every sampled phase to be kept
        const auto putBefore = pill.picturesPut();
        std::vector<juce::Rectangle<int>> areas;
        EXPECT_TRUE(withinThreeTries(probe, [&](int) {
            areas = probe.repaintsOf([&] { breathe(12); });
            return areas.empty();
        })) << "repainted: " << describe(areas);
        EXPECT_GE(pill.picturesPut() - putBefore, 10u);

        // Where the window shows the pill (its glow reaches past its card); the view's own window
        // is the probe's, at its origin.
        const auto part = WindowPut::partShownAsItIs(pill);
        ASSERT_TRUE(part.has_value());
        const auto shown = testing::windowPixels(probe, part->shown);
        const auto painted = probe.view.createComponentSnapshot(part->shown, true, 1.0f);
        EXPECT_EQ(testing::differingPixels(shown, painted), 0) << "the window shows another look than a paint";
    }
}

TEST_F(MonitorViewRepaintTest, APublicationThatChangesNothingRepaintsNothing) {
    for (const auto variant : {AUv3ProductVariant::matrix16, AUv3ProductVariant::matrix, AUv3ProductVariant::inspector}) {
        InspectorStoreRig rig(variant);
        rig.play({0x90, 60, 100});
        rig.play({0xB1, 1, 64});
        rig.store().setPaused(true);  // the pill stands still
        RepaintProbe probe(rig, variant == AUv3ProductVariant::inspector ? 400 : 1400, 760);
        probe.settle();
        const auto before = rig.store().changeCount();
        std::vector<juce::Rectangle<int>> areas;
        EXPECT_TRUE(withinThreeTries(probe, [&](int) {
            areas = probe.repaintsOf([&] { rig.store().setPaused(true); });
            return areas.empty();
        })) << "repainted: " << describe(areas);
        EXPECT_GT(rig.store().changeCount(), before) << "the store did not publish";
    }
}

// The editor's whole view in a stand-in window, frames taken by hand: what each frame repaints, and
// the paints of each component.
struct CountedEditor {
    CountedEditor(InspectorStoreRig& rig, int width) : editor(rig, width, 760), window(juce::Image::ARGB, width, 760, true) {
        spy = std::make_unique<testing::PaintSpy>(editor.view);
        editor.repaints->repaintInto(window);
    }
    // Lets `seconds` pass in frames of at most 0.05 s; the areas repainted meanwhile.
    juce::RectangleList<int> framesOver(InspectorStoreRig& rig, double seconds) {
        spy->reset();
        juce::RectangleList<int> areas;
        for (; seconds > 1e-9; seconds -= 0.05) {
            rig.wait(std::min(seconds, 0.05));
            areas.add(editor.repaints->repaintInto(window));
        }
        return areas;
    }
    bool painted(juce::Component* component) const { return spy->counts().contains(component); }
    std::string paintedParts() const {
        std::string text;
        for (const auto& other : spy->paintedBesides({})) text += other + "; ";
        return text;
    }

    GatheredEditorWindow editor;
    juce::Image window;
    std::unique_ptr<testing::PaintSpy> spy;
};

// Once every look has come to rest (the cards idle, "Receiving" over) and the pill stands still, a
// quiet second takes no publication, no paint and no task but the store's drain.
TEST_F(MonitorViewRepaintTest, OnceTheLooksRestAQuietSecondPublishesAndPaintsNothing) {
    for (const auto variant : {AUv3ProductVariant::matrix16, AUv3ProductVariant::matrix, AUv3ProductVariant::inspector}) {
        InspectorStoreRig rig(variant);
        CountedEditor counted(rig, variant == AUv3ProductVariant::inspector ? 400 : 2204);
        rig.play({0x91, 60, 100});
        rig.play({0x81, 60, 0});
        rig.play({0xB0, 7, 40});
        rig.store().setPaused(true);  // the pill stands still
        counted.framesOver(rig, 6.0);
        const auto changes = rig.store().changeCount();
        EXPECT_TRUE(counted.framesOver(rig, 1.0).isEmpty()) << counted.paintedParts();
        EXPECT_EQ(counted.paintedParts(), "");
        EXPECT_EQ(rig.store().changeCount(), changes);
        EXPECT_EQ(rig.scheduler().pendingCount(), 1u) << "tasks besides the store's drain";
    }
}

// While the pill breathes and nothing else changes, a quiet second paints the pill and nothing else:
// not the buttons its glow reaches, whose pixels it keeps in its pictures (and paints again when
// one of them changes).
TEST_F(MonitorViewRepaintTest, AQuietSecondWithThePillBreathingPaintsOnlyThePill) {
    for (const auto variant : {AUv3ProductVariant::matrix16, AUv3ProductVariant::matrix, AUv3ProductVariant::inspector}) {
        for (const int width : {variant == AUv3ProductVariant::inspector ? 400 : 2204, 330}) {
            InspectorStoreRig rig(variant);
            CountedEditor counted(rig, width);
            auto& pill = counted.editor.view.statusPill();
            counted.framesOver(rig, 2.0);  // every picture of the breathing drawn
            ASSERT_TRUE(pill.model().waiting);
            EXPECT_FALSE(counted.framesOver(rig, 1.0).isEmpty());
            EXPECT_TRUE(counted.painted(&pill)) << width;
            EXPECT_EQ(counted.spy->paintedBesides({&pill}), std::vector<std::string>{}) << width;

            // The button under the glow changes its look: the part the pill keeps shows the new look, as
            // a whole paint does.
            PluginButton* pause = nullptr;
            for (auto* child : pill.getParentComponent()->getChildren()) {
                if (child->getName() == "Pause") pause = dynamic_cast<PluginButton*>(child);
            }
            ASSERT_NE(pause, nullptr);
            pause->setLook(PluginButtonColours::chosen(), "Pause");
            counted.framesOver(rig, 0.05);
            EXPECT_TRUE(counted.painted(pause)) << width;
            pill.backdropChanged();  // a whole paint draws its pictures anew
            juce::Image whole(juce::Image::ARGB, counted.window.getWidth(), counted.window.getHeight(), true);
            {
                juce::Graphics g(whole);
                counted.editor.view.paintEntireComponent(g, true);
            }
            const auto area = boundsInView(pill, counted.editor.view).getIntersection(boundsInView(*pause, counted.editor.view));
            ASSERT_FALSE(area.isEmpty()) << width;
            int differing = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y) {
                for (int x = area.getX(); x < area.getRight(); ++x) differing += counted.window.getPixelAt(x, y) != whole.getPixelAt(x, y) ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << width;
        }
    }
}

// Looks that change with time alone change at their time, without a publication of the store: a
// card's (the inspector's) fresh look ends 0.45 s after its last event, "Receiving" 1.25 s after it,
// a card's recent look 5 s after it. Each repaints within its own part (and paints it).
TEST_F(MonitorViewRepaintTest, LooksThatFollowTheTimeChangeAtTheirTimeWithoutPublications) {
    for (const auto variant : {AUv3ProductVariant::matrix16, AUv3ProductVariant::inspector}) {
        const bool inspector = variant == AUv3ProductVariant::inspector;
        InspectorStoreRig rig(variant);
        rig.play({static_cast<std::uint8_t>(inspector ? 0xB0 : 0xB2), 7, 40});  // the inspected channel, or channel 3
        CountedEditor counted(rig, inspector ? 400 : 2204);
        auto& view = counted.editor.view;
        juce::Component* part = inspector ? static_cast<juce::Component*>(&view.inspectorPanel()) : view.matrixPanel().card(3);
        ASSERT_NE(part, nullptr);
        juce::Component* pill = &view.statusPill();
        const auto partBounds = boundsInView(*part, view);
        const auto pillBounds = boundsInView(*pill, view);
        const auto changes = rig.store().changeCount();
        const std::string name = inspector ? "inspector" : "x16";
        const auto within = [](const juce::RectangleList<int>& areas, std::initializer_list<juce::Rectangle<int>> parts) {
            juce::RectangleList<int> outside(areas);
            for (const auto& bounds : parts) outside.subtract(bounds);
            return !areas.isEmpty() && outside.isEmpty();
        };

        EXPECT_TRUE(counted.framesOver(rig, 0.44).isEmpty()) << name << ": " << counted.paintedParts();
        EXPECT_TRUE(within(counted.framesOver(rig, 0.011), {partBounds})) << name << ": " << counted.paintedParts();
        EXPECT_TRUE(counted.painted(part)) << name << ": the fresh look did not end";
        EXPECT_TRUE(counted.framesOver(rig, 0.789).isEmpty()) << name << ": " << counted.paintedParts();
        EXPECT_TRUE(within(counted.framesOver(rig, 0.011), {pillBounds})) << name << ": " << counted.paintedParts();
        EXPECT_TRUE(view.statusPill().model().waiting) << name << ": \"Receiving\" did not end";
        if (!inspector) {
            // 4.99 s after the event, the pill breathing.
            EXPECT_TRUE(within(counted.framesOver(rig, 3.739), {pillBounds})) << name << ": " << counted.paintedParts();
            EXPECT_TRUE(within(counted.framesOver(rig, 0.011), {partBounds, pillBounds})) << name << ": " << counted.paintedParts();
            EXPECT_TRUE(counted.painted(part)) << name << ": the recent look did not end";
        }
        EXPECT_EQ(rig.store().changeCount(), changes) << name;
    }
}

// Under a flood and while the cards come to rest after it, repainting only what each frame
// invalidated, with the pictures the cards keep of their looks, leaves the channels' panel exactly as
// a new editor paints it whole: no changed pixel is left out, nothing kept in a picture is drawn twice
// and every picture shows what the layers show.
TEST_F(MonitorViewRepaintTest, FramesRepaintedAreaByAreaShowWhatAWholePaintShows) {
    for (const auto variant : {AUv3ProductVariant::matrix16, AUv3ProductVariant::matrix}) {
        InspectorStoreRig rig(variant);
        GatheredEditorWindow editor(rig, 2204, 760);
        auto& view = editor.view;
        auto* repaints = editor.repaints;
        juce::Image kept(juce::Image::ARGB, 2204, 760, true);
        repaints->repaintInto(kept);
        // A new view of the same store paints every card layer by layer: it has kept no pictures.
        const auto differingFromAWholePaint = [&] {
            juce::Image whole(juce::Image::ARGB, kept.getWidth(), kept.getHeight(), true);
            {
                AUv3MonitorView fresh({rig.store(), rig.scheduler(), {}});
                fresh.setBounds(view.getBounds());
                juce::Graphics g(whole);
                fresh.paintEntireComponent(g, true);
            }
            // The matrix panel: what this test guards.
            const auto panel = boundsInView(view.matrixPanel(), view);
            int differing = 0;
            for (int y = panel.getY(); y < panel.getBottom(); ++y) {
                for (int x = panel.getX(); x < panel.getRight(); ++x) differing += kept.getPixelAt(x, y) != whole.getPixelAt(x, y) ? 1 : 0;
            }
            return differing;
        };
        std::uint32_t next = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            // A flood of 10,000 messages a second, then quiet: held, fresh, recent and idle looks.
            if (frame <= 24) queueFlood(rig, next, frame % 3 == 0 ? 37 : 500);
            rig.wait(frame <= 24 ? 0.05 : 0.2);
            repaints->repaintInto(kept);
            if (frame % 6 == 0) {
                EXPECT_EQ(differingFromAWholePaint(), 0) << "frame " << frame << " of " << (variant == AUv3ProductVariant::matrix16 ? "x16" : "x8");
            }
        }
    }
}

// An editor's window repaints without clearing first (its peer leaves the clear out): the view
// must paint every pixel of each repaint opaquely. Under a flood and as the editor comes to rest,
// each frame's areas repainted over a garish fill show what they show repainted over cleared areas.
TEST_F(MonitorViewRepaintTest, EveryRepaintedPixelIsPaintedOpaquelyWhateverLayThere) {
    struct Case {
        AUv3ProductVariant variant;
        const char* name;
        int width, height;
    };
    for (const auto& [variant, name, width, height] : {Case{AUv3ProductVariant::inspector, "x1", 400, 640}, Case{AUv3ProductVariant::matrix, "x8", 920, 760},
                                                       Case{AUv3ProductVariant::matrix16, "x16", 2204, 760}}) {
        InspectorStoreRig rig(variant);
        GatheredEditorWindow editor(rig, width, height);
        juce::Image cleared(juce::Image::ARGB, width, height, true);
        juce::Image over(juce::Image::ARGB, width, height, true);
        const auto differing = [&] {
            const juce::Image::BitmapData a(cleared, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData b(over, juce::Image::BitmapData::readOnly);
            int count = 0;
            for (int y = 0; y < height; ++y) {
                const auto* rowA = reinterpret_cast<const std::uint32_t*>(a.getLinePointer(y));
                const auto* rowB = reinterpret_cast<const std::uint32_t*>(b.getLinePointer(y));
                for (int x = 0; x < width; ++x) count += rowA[x] != rowB[x] ? 1 : 0;
            }
            return count;
        };
        std::uint32_t next = 0;
        for (int frame = 0; frame <= 40; ++frame) {
            // A flood of 10,000 messages a second, then quiet: held, fresh, recent and idle looks.
            if (frame > 0 && frame <= 24) queueFlood(rig, next, frame % 3 == 0 ? 37 : 500);
            rig.wait(frame <= 24 ? 0.05 : 0.2);
            const auto areas = editor.repaints->repaintInto(cleared);
            for (const auto& area : areas) over.clear(area, juce::Colours::magenta.withAlpha(0.6f));
            {
                juce::LowLevelGraphicsSoftwareRenderer context(over, {}, areas);
                juce::Graphics g(context);
                editor.view.paintEntireComponent(g, true);
            }
            ASSERT_EQ(differing(), 0) << name << ", frame " << frame;
        }
    }
}

} // namespace
} // namespace torvane
