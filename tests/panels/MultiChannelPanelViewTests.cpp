#include <gtest/gtest.h>

#include "audiounit/panels/MultiChannelMonitorView.h"
#include "tests/support/JuceGuiTest.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// How many pixels of the cards `kept` shows (painted by `faces`, standing on a surrounding colour)
// differ from the same inputs painted layer by layer over a panel standing on that colour.
int pixelsDifferingFromLayers(const juce::Image& kept, MultiChannelMonitorView& faces, const MultiChannelMonitorInputs& inputs) {
    struct Surround final : juce::Component {
        void paint(juce::Graphics& g) override { g.fillAll(MIDIPalette::dark035()); }
    } surround;
    MultiChannelMonitorView layers;
    layers.setInputs(inputs);
    surround.setBounds(faces.getLocalBounds());
    layers.setBounds(surround.getLocalBounds());
    surround.addAndMakeVisible(layers);
    const auto layerByLayer = surround.createComponentSnapshot(surround.getLocalBounds(), true, 1.0f);
    const auto cards = faces.getLocalArea(&faces.viewport(), faces.viewport().getLocalBounds());
    int differing = 0;
    for (int y = cards.getY(); y < cards.getBottom(); ++y) {
        for (int x = cards.getX(); x < cards.getRight(); ++x) differing += kept.getPixelAt(x, y) != layerByLayer.getPixelAt(x, y) ? 1 : 0;
    }
    return differing;
}

class MultiChannelPanelViewTest : public testing::JuceGuiTest {
protected:
    void show(int channels, int width, bool fixedRail) {
        view = std::make_unique<MultiChannelMonitorView>();
        view->setInputs(MultiChannelPanelSpecimen::inputs(states, channels, MultiChannelMonitorLayout::horizontal, 560, fixedRail));
        view->setBounds(0, 0, width, 600);
        view->addToDesktop(0);
        view->setVisible(true);
        runMessageLoop(300);
    }
    void TearDown() override { view.reset(); }

    std::map<std::int64_t, ChannelState> states = MultiChannelPanelSpecimen::states(16);
    std::unique_ptr<MultiChannelMonitorView> view;
};

TEST_F(MultiChannelPanelViewTest, AChangeOnOneChannelRepaintsOnlyItsCard) {
    show(8, 900, false);
    // Wait until the first paints are done (a busy machine may deliver them late).
    int before = view->cardPaintCount();
    for (int i = 0; i < 20; ++i) {
        runMessageLoop(100);
        if (view->cardPaintCount() == before) break;
        before = view->cardPaintCount();
    }
    ASSERT_GT(before, 0);
    // Channel 3 (recent, no glow) gets an event: its content changes, its frame does not. A late expose
    // from the X server repaints every card now and then; a panel that repaints more than the one card
    // does so every time, so three tries tell the two apart.
    bool oneCardRepainted = false;
    for (int attempt = 0; attempt < 3 && !oneCardRepainted; ++attempt) {
        before = view->cardPaintCount();
        fixtures::play(states.at(3), {0xB2, 7, static_cast<std::uint8_t>(99 - attempt)}, fixtures::now - 2.0);
        view->setInputs(MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::horizontal, 560, false));
        // The repaint first (a busy machine may deliver it late), then time for any other to follow.
        testing::runMessageLoopUntil([&] { return view->cardPaintCount() > before; }, 5000);
        runMessageLoop(200);
        oneCardRepainted = view->cardPaintCount() == before + 1;
    }
    EXPECT_TRUE(oneCardRepainted) << "a change on channel 3 repainted other cards as well";
    // Nothing changed: nothing repaints.
    bool nothingRepainted = false;
    for (int attempt = 0; attempt < 3 && !nothingRepainted; ++attempt) {
        before = view->cardPaintCount();
        view->setInputs(MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::horizontal, 560, false));
        runMessageLoop(200);
        nothingRepainted = view->cardPaintCount() == before;
    }
    EXPECT_TRUE(nothingRepainted) << "the same inputs repainted cards";
}

// On a surrounding colour, a card copies its face (the panel's backdrop and the card's body, composed
// once) instead of blending its body over the panel, and for a look it keeps showing its whole frame
// area (glow and border too): the cards show exactly what they show without faces, painted layer by layer
// over a panel standing on that colour.
TEST_F(MultiChannelPanelViewTest, CardFacesShowWhatTheCardsLayersShow) {
    for (const bool fixedRail : {true, false}) {
        const auto inputs = MultiChannelPanelSpecimen::inputs(states, fixedRail ? 16 : 8, MultiChannelMonitorLayout::horizontal, 560, fixedRail);
        MultiChannelMonitorView faces;
        faces.setSurroundingColour(MIDIPalette::dark035());
        faces.setInputs(inputs);
        faces.setBounds(0, 0, 1500, 600);
        struct Surround final : juce::Component {
            void paint(juce::Graphics& g) override { g.fillAll(MIDIPalette::dark035()); }
        } surround;
        MultiChannelMonitorView layers;
        layers.setInputs(inputs);
        surround.setBounds(0, 0, 1500, 600);
        layers.setBounds(surround.getLocalBounds());
        surround.addAndMakeVisible(layers);
        // A look seen the first times is painted layer by layer around the face; a look the card keeps
        // showing (the third time on), its whole frame area is copied from one picture.
        const auto firstSeen = faces.createComponentSnapshot(faces.getLocalBounds(), true, 1.0f);
        faces.createComponentSnapshot(faces.getLocalBounds(), true, 1.0f);
        const auto seenAgain = faces.createComponentSnapshot(faces.getLocalBounds(), true, 1.0f);
        EXPECT_GT(faces.framePicturesComposed(), 0);
        const auto layerByLayer = surround.createComponentSnapshot(surround.getLocalBounds(), true, 1.0f);
        const auto cards = faces.getLocalArea(&faces.viewport(), faces.viewport().getLocalBounds());
        for (const auto* withFaces : {&firstSeen, &seenAgain}) {
            int differing = 0;
            for (int y = cards.getY(); y < cards.getBottom(); ++y) {
                for (int x = cards.getX(); x < cards.getRight(); ++x) differing += withFaces->getPixelAt(x, y) != layerByLayer.getPixelAt(x, y) ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << (fixedRail ? "columns beside a fixed rail" : "columns after the rail")
                                    << (withFaces == &firstSeen ? ", looks seen the first time" : ", looks seen again");
        }
    }
}

// Under a flood a card comes back, beside held and fresh, to a look for each value its controllers
// come back to: it keeps them all, so once seen a few times none is painted layer by layer again, and
// each shows exactly what the layers show.
TEST_F(MultiChannelPanelViewTest, ACardKeepsEveryLookItKeepsComingBackTo) {
    MultiChannelMonitorView faces;
    faces.setSurroundingColour(MIDIPalette::dark035());
    faces.setBounds(0, 0, 1500, 600);
    const std::uint8_t values[] = {0, 16, 32, 48, 64, 80, 96, 112, 127};
    states.at(1) = fixtures::empty(1);  // no note held: the card's look follows the controller's value
    const auto inputsAt = [&](std::uint8_t value) {
        fixtures::play(states.at(1), {0xB0, 1, value}, fixtures::now - 0.1);
        return MultiChannelPanelSpecimen::inputs(states, 8, MultiChannelMonitorLayout::horizontal, 560, false);
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto value : values) {
            faces.setInputs(inputsAt(value));
            faces.createComponentSnapshot(faces.getLocalBounds(), true, 1.0f);
        }
    }
    const int composed = faces.framePicturesComposed();
    const int layered = faces.frameAreasPaintedInLayers();
    EXPECT_GT(composed, static_cast<int>(std::size(values)));
    for (const auto value : values) {
        const auto inputs = inputsAt(value);
        faces.setInputs(inputs);
        const auto kept = faces.createComponentSnapshot(faces.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(pixelsDifferingFromLayers(kept, faces, inputs), 0) << "controller value " << int(value);
    }
    EXPECT_EQ(faces.framePicturesComposed(), composed);
    EXPECT_EQ(faces.frameAreasPaintedInLayers(), layered);
}

// Where a card's glow and edge lie over its left neighbour's frame, the pair of their looks is kept as
// one picture; the neighbour's values, painted before the card, change under the same looks. Beside a
// fixed rail (wide gaps) the strips are copied; with narrow gaps the neighbour's value texts reach into
// them, and they are painted layer by layer. Either way the cards show what their layers show.
TEST_F(MultiChannelPanelViewTest, StripsSharedWithALeftNeighbourShowWhatTheLayersShowWhileItsValuesChange) {
    for (const bool fixedRail : {true, false}) {
        const int channels = fixedRail ? 16 : 8;
        MultiChannelMonitorView faces;
        faces.setSurroundingColour(MIDIPalette::dark035());
        faces.setBounds(0, 0, fixedRail ? 1500 : 880, 600);
        const auto inputsWith = [&](std::uint8_t volume) {
            // Two seconds ago: the card's look is the same for every value.
            fixtures::play(states.at(1), {0xB0, 7, volume}, fixtures::now - 2.0);
            return MultiChannelPanelSpecimen::inputs(states, channels, MultiChannelMonitorLayout::horizontal, 560, fixedRail);
        };
        const std::uint8_t volumes[] = {5, 60, 127, 8, 99, 100, 1};
        for (const auto volume : volumes) {
            const auto inputs = inputsWith(volume);
            faces.setInputs(inputs);
            // Into a picture with alpha, as an editor's window paints.
            juce::Image kept(juce::Image::ARGB, faces.getWidth(), faces.getHeight(), true);
            for (int i = 0; i < 4; ++i) {
                juce::Graphics g(kept);
                faces.paintEntireComponent(g, true);
            }
            EXPECT_EQ(pixelsDifferingFromLayers(kept, faces, inputs), 0) << (fixedRail ? "beside a fixed rail" : "narrow gaps") << ", volume " << int(volume);
        }
        if (fixedRail) {
            EXPECT_GT(faces.sharedStripsCopied(), 0);
        } else {
            EXPECT_EQ(faces.sharedStripsCopied(), 0);
        }
    }
}

TEST_F(MultiChannelPanelViewTest, AWheelGestureComesToRestOnAColumnBoundary) {
    show(16, 900, true);
    auto& viewport = view->viewport();
    ASSERT_TRUE(view->model().horizontal.scrolls);
    const double pitch = view->model().horizontal.channelWidth + view->model().horizontal.gap;
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = 0.0f;
    wheel.deltaY = -0.35f;
    auto event = testing::mouseEventOn(viewport, 0);
    viewport.mouseWheelMove(event, wheel);
    runMessageLoop(50);
    const int moved = viewport.getViewPositionX();
    ASSERT_GT(moved, 0);
    EXPECT_NE(moved % static_cast<int>(pitch), 0) << "the wheel alone should stop between columns";
    runMessageLoop(500);
    const int rest = viewport.getViewPositionX();
    const double column = rest / pitch;
    const bool atEnd = rest == static_cast<int>(view->model().horizontal.contentWidth - viewport.getViewWidth());
    EXPECT_TRUE(std::abs(column - std::round(column)) * pitch <= 1.0 || atEnd) << rest;
}

} // namespace
} // namespace torvane
