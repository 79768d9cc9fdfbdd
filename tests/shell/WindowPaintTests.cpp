#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1  // tests/support/WindowPixels.h reads the window through Xlib
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/MainWindow.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/midi/memory/MemoryMidiService.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/PaintSpy.h"
#include "tests/support/WindowPixels.h"
#include "ui/FrameClock.h"

namespace torvane {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// The application's window on the in-memory MIDI service, monitoring one keyboard, with the stream
// log hidden (it shows every message by design), and every paint of its components counted.
class WindowPaintTest : public testing::JuceGuiTest {
protected:
    void SetUp() override {
        keys = midi->addSource({testing::EngineRig::endpointProperties({.displayName = "Keys", .uniqueID = 11}),
                                MidiPropertyMap{{MidiProperty::name, std::string("Port 1")}},
                                MidiPropertyMap{{MidiProperty::name, std::string("Device")}}});
        window = std::make_unique<MainWindow>(RootServices{defaults, midi, MidiBackend::none});
        auto& engine = window->root().engine();
        engine.setInputSelection(11);
        engine.applyInputSelection();
        if (content().actions().isGlobalLogVisible()) content().actions().toggleGlobalLog();
        runMessageLoop(300);
        ASSERT_NE(box(3), nullptr);
        spy = std::make_unique<testing::PaintSpy>(*window);
        settle();
    }
    void TearDown() override {
        spy.reset();
        window.reset();
    }

    ContentView& content() { return window->root().content(); }
    juce::Component* pill() { return content().toolbar().control(ToolbarCommand::openInputPopover); }
    ChannelBoxView* box(std::int64_t channel) { return content().multiChannelArea().grid().boxFor(channel); }
    void play(std::vector<std::uint8_t> bytes) { midi->deliver(keys, MIDIPacketList::fromBytes(bytes)); }

    // Until the window has painted and, for 300 ms, nothing but the pill has (the first expose can
    // come late on a loaded machine); at most 10 s.
    void settle() {
        for (int i = 0; i < 50; ++i) {
            spy->reset();
            runMessageLoop(300);
            if (spy->paintedBesides({pill()}).empty() && i > 0) return;
        }
    }
    // Runs messages for `milliseconds` after a reset of the counts and returns what painted besides
    // `allowed`. A late expose of the whole window now and then paints everything, so each check
    // takes up to three tries.
    template <typename Act>
    std::vector<std::string> paintedBesides(const std::vector<juce::Component*>& allowed, int milliseconds, Act act) {
        std::vector<std::string> others;
        for (int attempt = 0; attempt < 3; ++attempt) {
            spy->reset();
            act(attempt);
            runMessageLoop(milliseconds);
            others = spy->paintedBesides(allowed);
            if (others.empty()) break;
        }
        return others;
    }

    // For each frame that painted one of the watched components, which did.
    struct FramePaints {
        std::vector<std::vector<bool>> frames;
        // The frames in which the watched component `i` painted (alone: and none of the others).
        long framesOf(std::size_t i, bool alone = false) const {
            return std::count_if(frames.begin(), frames.end(), [&](const std::vector<bool>& f) {
                return f[i] && (!alone || std::count(f.begin(), f.end(), true) == 1);
            });
        }
    };
    // Runs `act` and returns which of `watched` painted in each frame it took.
    template <typename Act>
    FramePaints paintsByFrame(const std::vector<juce::Component*>& watched, Act act) {
        FramePaints paints;
        std::vector<int> before(watched.size(), 0);
        const auto countOf = [&](juce::Component* component) {
            return spy->counts().count(component) != 0 ? spy->counts().at(component) : 0;
        };
        // Called as each frame begins: what painted since the last one painted in the last frame.
        FrameAttachment frameStart(nullptr, [&] {
            std::vector<bool> painted;
            for (std::size_t i = 0; i < watched.size(); ++i) {
                painted.push_back(countOf(watched[i]) != before[i]);
                before[i] = countOf(watched[i]);
            }
            if (std::find(painted.begin(), painted.end(), true) != painted.end()) paints.frames.push_back(painted);
        });
        spy->reset();
        act();
        return paints;
    }

    // The application's frames, as it takes them (made before its windows, gone after them).
    FrameClock frames;
    std::shared_ptr<MemoryMidiService> midi = std::make_shared<MemoryMidiService>();
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    MidiObjectRef keys = noMidiObject;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<testing::PaintSpy> spy;
};

// The pill breathes at its sampled phases, about 12.5 a second, and nothing else paints (the views it
// stands in are visited to reach it, so they count too).
TEST_F(WindowPaintTest, AQuietSecondRepaintsOnlyTheBreathingPill) {
    const auto others = paintedBesides({pill()}, 1000, [](int) {});
    EXPECT_TRUE(others.empty()) << "painted in a quiet second:" << joined(others);
    const auto pillPaints = spy->counts().count(pill()) != 0 ? spy->counts().at(pill()) : 0;
    EXPECT_GT(pillPaints, 0) << "the pill did not breathe";
    EXPECT_LE(pillPaints, 20) << "the pill paints more often than its phase changes";
}

// A still window takes a display frame only where the pill's phase changes, not at the display's
// rate: a window whose frames came at 60 Hz would wake the application 60 times a second. Nor does a
// pill's picture that the X server has not yet taken bring a frame of its own. Each frame sets the
// clock's timer once, whatever it asked for meanwhile, and the X connection is flushed only after
// a paint (each setting and each flush is a system call).
TEST_F(WindowPaintTest, AQuietSecondTakesFramesOnlyForThePillsPhases) {
    std::uint64_t taken = 0;
    std::uint64_t settings = 0;
    std::uint64_t flushes = 0;
    int pillPaints = 0;
    std::size_t backdrops = 0;
    // On a display shared with other tests, what they do to the pointer and their windows brings a
    // frame too (and paints): such a spell is taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        spy->reset();
        const auto before = frames.frames();
        const auto settingsBefore = frames.timerSettings();
        const auto flushesBefore = frames.flushes();
        const auto backdropsBefore = content().toolbar().pillBackdropsPainted();
        runMessageLoop(2000);
        taken = frames.frames() - before;
        settings = frames.timerSettings() - settingsBefore;
        flushes = frames.flushes() - flushesBefore;
        backdrops = content().toolbar().pillBackdropsPainted() - backdropsBefore;
        pillPaints = spy->counts().count(pill()) != 0 ? spy->counts().at(pill()) : 0;
        if (spy->paintedBesides({pill()}).empty() && taken <= static_cast<std::uint64_t>(pillPaints) + 4 &&
            settings <= 2 * taken + 2 && flushes <= static_cast<std::uint64_t>(pillPaints) + 2) {
            break;
        }
    }
    EXPECT_GT(pillPaints, 0) << "the pill did not breathe";
    // About 25 phases, each painted, and the engine's tick each second (its sources' refresh every
    // 5 s). A frame timer would take 120.
    EXPECT_LE(taken, static_cast<std::uint64_t>(pillPaints) + 4) << "frames without a change";
    // At most as it fires and as the frame ends.
    EXPECT_LE(settings, 2 * taken + 2) << "the frame clock's timer set again within frames";
    EXPECT_LE(flushes, static_cast<std::uint64_t>(pillPaints) + 2) << "flushes with nothing painted";
    // Nothing changed under the pill: each of its frames is a blit of a kept image.
    EXPECT_EQ(backdrops, 0u) << "the pill painted what lies under it again";

    // A new window size lays the header out again: the pill looks at what lies under it once more.
    const auto backdropsBefore = content().toolbar().pillBackdropsPainted();
    window->setSize(window->getWidth() + 40, window->getHeight());
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return content().toolbar().pillBackdropsPainted() > backdropsBefore; }, 20000))
        << "a resize kept the old backdrop";
}

// Where nothing keeps pictures of the window's components (the paint counters do), the pill's
// breaths whose pictures it keeps go straight onto the window without a repaint, and the window
// shows, pixel for pixel, what a paint of the pill shows.
TEST_F(WindowPaintTest, ABreathGoesStraightOntoTheWindowAsThePillPaintsIt) {
    spy.reset();
    auto& toolbar = content().toolbar();
    const auto putBefore = toolbar.pillFramesPut();
    // About 25 breaths in 2 s; a busy machine takes longer for them.
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return toolbar.pillFramesPut() > putBefore + 10; }, 20000)) << "breaths repainted";
    // Compared as the next breath has just been put: a phase that comes meanwhile is on the window
    // only once its frame has painted it, which a busy machine brings late.
    auto* shownPill = pill();
    const auto seen = toolbar.pillFramesPut();
    int differing = -1;
    int pixels = 0;
    ASSERT_TRUE(testing::runMessageLoopUntil([&] {
        if (toolbar.pillFramesPut() == seen) return false;
        const auto painted = shownPill->createComponentSnapshot(shownPill->getLocalBounds(), true, 1.0f);
        pixels = painted.getWidth() * painted.getHeight();
        const auto onScreen = testing::shownWindowPixels(*window, window->getLocalArea(shownPill, shownPill->getLocalBounds()));
        differing = onScreen ? testing::differingPixels(painted, *onScreen) : -1;  // -1: the window could not be read
        return true;
    }, 20000)) << "no breath put";
    EXPECT_EQ(differing, 0) << "of " << pixels << " pixels";
}

TEST_F(WindowPaintTest, APublicationThatChangesNothingRepaintsNothing) {
    auto& engine = window->root().engine();
    const auto others = paintedBesides({pill()}, 400, [&](int) {
        // What the main view reads: each publication has it evaluate again.
        engine.inputSources.set(*engine.inputSources);
        engine.isWaitingForMIDIActivity.set(*engine.isWaitingForMIDIActivity);
        engine.midiClockTempoState.set(*engine.midiClockTempoState);
        engine.layoutMode.set(*engine.layoutMode);
        engine.showChannelNumbers.set(*engine.showChannelNumbers);
        engine.channels.set(*engine.channels);
        for (auto& display : engine.watchedCCDisplay().displays) display.values.set(display.values.get());
        for (auto& display : engine.expressionDisplay().displays) {
            display.pitchBend.set(display.pitchBend.get());
            display.pressure.set(display.pressure.get());
        }
    });
    EXPECT_TRUE(others.empty()) << "painted for publications that change nothing:" << joined(others);
}

TEST_F(WindowPaintTest, AControllerOnOneChannelRepaintsThatBoxAlone) {
    // The first controller on the channel adds its meter's value; the glow ends after 0.45 s.
    play({0xB2, 7, 10});
    runMessageLoop(1200);
    settle();
    const auto volumeText = [&]() -> std::optional<std::string> {
        const auto& rows = box(3)->model().noteSection.rows;
        const auto volume = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.id == "cc-7"; });
        if (volume == rows.end()) return std::nullopt;
        return std::get<DashboardValueBarRow::Model>(volume->row).valueText;
    };
    const auto others = paintedBesides({box(3), pill()}, 400, [&](int attempt) {
        play({0xB2, 7, static_cast<std::uint8_t>(100 + attempt)});  // channel 3
        // A busy machine shows the value late: the paints are watched until 400 ms after it shows.
        testing::runMessageLoopUntil([&] { return volumeText().value_or("10") != "10"; }, 20000);
    });
    EXPECT_TRUE(others.empty()) << "painted for a controller on channel 3:" << joined(others);
    EXPECT_GT(spy->counts().count(box(3)), 0u);
    ASSERT_TRUE(volumeText().has_value());
    EXPECT_NE(*volumeText(), "10");
}

TEST_F(WindowPaintTest, WithTheLogShownANoteRepaintsItsBoxAndTheLogAlone) {
    content().actions().toggleGlobalLog();
    runMessageLoop(300);
    ASSERT_TRUE(content().logPanel().isShowing());
    spy->attach();
    play({0x92, 60, 100});
    runMessageLoop(1200);
    settle();
    auto& log = content().logPanel();
    auto& store = window->root().engine().globalLog();

    const auto unchanged = paintedBesides({pill()}, 400, [&](int) { store.events.set(*store.events); });
    EXPECT_TRUE(unchanged.empty()) << "painted for a log publication that changes nothing:" << joined(unchanged);

    const auto others = paintedBesides({box(3), &log, pill()}, 400, [&](int attempt) {
        play({0x92, static_cast<std::uint8_t>(61 + attempt), 100});  // channel 3
    });
    EXPECT_TRUE(others.empty()) << "painted for a note on channel 3:" << joined(others);
    EXPECT_GT(spy->counts().count(log.viewport().getViewedComponent()), 0u) << "the log's rows did not paint";
}

// A player on one keyboard: rows arrive faster than the log shows them, every row in view is
// replaced at each publication. Only that channel's box and the log's rows repaint, and the rows only
// where their text changed (the ends of the times and the events), not the whole view.
TEST_F(WindowPaintTest, AStreamOnOneChannelRepaintsItsBoxAndOnlyTheChangedPartsOfTheLog) {
    content().actions().toggleGlobalLog();
    runMessageLoop(300);
    spy->attach();
    auto& list = *content().logPanel().viewport().getViewedComponent();
    std::uint8_t n = 0;
    // Ten messages every 20 ms on channel 3: notes on and off and a controller.
    const auto stream = [&](int milliseconds) {
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) {
            for (int i = 0; i < 10; ++i, ++n) {
                const std::uint8_t note = static_cast<std::uint8_t>(60 + n % 24);
                switch (n % 3) {
                case 0: play({0x92, note, 100}); break;
                case 1: play({0x82, note, 0}); break;
                default: play({0xB2, 1, static_cast<std::uint8_t>(n % 128)}); break;
                }
            }
            runMessageLoop(20);
        }
    };
    stream(1000);  // the log fills its view
    std::vector<std::string> others;
    for (int attempt = 0; attempt < 3; ++attempt) {
        spy->reset();
        stream(600);
        others = spy->paintedBesides({box(3), &list, pill()});
        if (others.empty()) break;
    }
    EXPECT_TRUE(others.empty()) << "painted for a stream on channel 3:" << joined(others);
    const int listPaints = spy->counts().count(&list) != 0 ? spy->counts().at(&list) : 0;
    ASSERT_GT(listPaints, 0) << "the log's rows did not paint";
    const auto view = content().logPanel().viewport().getViewArea();
    const auto wholeView = static_cast<std::int64_t>(view.getWidth()) * view.getHeight();
    EXPECT_LT(spy->areaPainted(&list), wholeView * listPaints * 3 / 4) << "the rows in view repainted whole";
}

// The same message again and again, 10 ms apart, in a full log (whose rows no longer grow): as a
// new one arrives each row in view takes the time of the one before it and keeps its text. The log
// repaints (parts of) the times, not the texts nor the rows whole: a quarter of the view at most,
// more than every time in view whole takes.
TEST_F(WindowPaintTest, TheSameMessageAgainRepaintsTheLogsTimesNotItsTexts) {
    content().actions().toggleGlobalLog();
    runMessageLoop(300);
    spy->attach();
    auto& list = *content().logPanel().viewport().getViewedComponent();
    for (int i = 0; i < 250; ++i) play({0x92, 60, 100});
    for (int i = 0; i < 50; ++i) {
        play({0x92, 60, 100});
        runMessageLoop(10);
    }
    settle();
    std::vector<std::string> others;
    for (int attempt = 0; attempt < 3; ++attempt) {
        spy->reset();
        play({0x92, 60, 100});
        runMessageLoop(400);
        others = spy->paintedBesides({box(3), &list, pill()});
        if (others.empty()) break;
    }
    EXPECT_TRUE(others.empty()) << "painted for a note on channel 3:" << joined(others);
    ASSERT_GT(spy->counts().count(&list), 0u) << "the log's rows did not paint";
    const auto view = content().logPanel().viewport().getViewArea();
    EXPECT_LE(spy->areaPainted(&list), static_cast<std::int64_t>(view.getWidth()) * view.getHeight() / 4)
        << "the log repainted more than its times";
}

// Under a stream of notes the box shows new values about every 80 ms, the pill breathes in steps of
// about 80 ms and the log (where shown) publishes about every 80 ms: they share frames (each frame a
// paint of the window) rather than take frames of their own, and the pill keeps its pace.
TEST_F(WindowPaintTest, AStreamOfNotesPaintsItsBoxAndTheLogInTheFramesOfThePillsPhases) {
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with the log" : "without the log");
        if (withLog) {
            content().actions().toggleGlobalLog();
            runMessageLoop(300);
            spy->attach();
        }
        auto* list = content().logPanel().viewport().getViewedComponent();
        const std::vector<juce::Component*> watched{box(3), pill(), list};
        FramePaints paints;
        // On a machine busy with other tests a frame now and then comes late and a part paints alone,
        // or a starved message thread paints in too few frames: such a spell is taken again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            paints = paintsByFrame(watched, [&] {
                std::uint8_t n = 0;
                for (int elapsed = 0; elapsed < 1500; elapsed += 10, ++n) {
                    const std::uint8_t note = static_cast<std::uint8_t>(60 + n % 24);
                    play({static_cast<std::uint8_t>(n % 2 == 0 ? 0x92 : 0x82), note, 100});  // channel 3
                    runMessageLoop(10);
                }
            });
            const bool enoughFrames = paints.framesOf(0) > 5 && paints.framesOf(1) >= 12 && (!withLog || paints.framesOf(2) > 5);
            if (enoughFrames && paints.framesOf(0, true) <= paints.framesOf(0) / 4 &&
                (!withLog || paints.framesOf(2, true) <= paints.framesOf(2) / 2)) {
                break;
            }
        }
        ASSERT_GT(paints.framesOf(0), 5) << "the box did not follow the notes";
        // About 19 steps of the pill in 1.5 s; a loaded machine may lose a few frames.
        EXPECT_GE(paints.framesOf(1), 12) << "the pill lost its pace";
        // The first notes after a quiet spell show at once, and a frame now and then comes late.
        EXPECT_LE(paints.framesOf(0, true), paints.framesOf(0) / 4) << "the box took frames of its own";
        if (withLog) {
            ASSERT_GT(paints.framesOf(2), 5) << "the log did not follow the notes";
            // A publication a little more than a frame away from the others paints alone.
            EXPECT_LE(paints.framesOf(2, true), paints.framesOf(2) / 2) << "the log took frames of its own";
        }
    }
}

// A player on one keyboard, faster than the log shows its rows: the log's publications and the box's
// new values, each about every 80 ms, are painted in the same frames (one paint of the window each)
// rather than drifting apart into frames of their own; the log still publishes at most once per 80 ms.
TEST_F(WindowPaintTest, UnderAStreamOnOneChannelTheLogPaintsInTheFramesOfTheBox) {
    content().actions().toggleGlobalLog();
    runMessageLoop(300);
    spy->attach();
    auto* list = content().logPanel().viewport().getViewedComponent();
    const auto& store = window->root().engine().globalLog();
    constexpr int milliseconds = 3000;
    FramePaints paints;
    std::uint64_t publications = 0;
    // The stream's own length, as the clock saw it: on a busy machine each 16 ms turn of the loop
    // takes longer, and the log may publish once per 80 ms of that.
    std::chrono::milliseconds streamed{0};
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto before = store.events.changeCount();
        const auto started = std::chrono::steady_clock::now();
        paints = paintsByFrame({box(3), list}, [&] {
            std::uint8_t n = 0;
            // Eight messages every 16 ms on channel 3, as a MIDI service hands them on: notes on and
            // off, and controllers.
            for (int elapsed = 0; elapsed < milliseconds; elapsed += 16) {
                for (int i = 0; i < 8; ++i, ++n) {
                    const auto note = static_cast<std::uint8_t>(60 + n % 24);
                    switch (n % 3) {
                    case 0: play({0x92, note, 100}); break;
                    case 1: play({0x82, note, 0}); break;
                    default: play({0xB2, static_cast<std::uint8_t>(1 + n % 10), static_cast<std::uint8_t>(n % 128)}); break;
                    }
                }
                runMessageLoop(16);
            }
        });
        publications = store.events.changeCount() - before;
        streamed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        // Played again where the log painted in frames of its own, or a starved message thread in too few.
        if (paints.framesOf(1, true) <= 1 && paints.framesOf(1) > 15) break;
    }
    ASSERT_GT(paints.framesOf(1), 15) << "the log did not follow the stream (" << publications << " publications in "
                                      << streamed.count() << " ms)";
    // One may come alone as the stream starts, or where a frame comes late on a loaded machine.
    EXPECT_LE(paints.framesOf(1, true), 1) << "the log painted in frames of its own";
    EXPECT_LE(publications, static_cast<std::uint64_t>(streamed.count() / 80 + 1))
        << "the log published more often than every 80 ms (" << publications << " in " << streamed.count() << " ms)";
}

// A player's controllers come in bursts: the meters' stores publish once or twice in each (every
// 16 ms at most) and the box repaints their rows. The channel's other values (a note) and the
// pill's phases, due within a display frame of such a publication, are shown in its frame rather
// than in frames of their own: about one frame of the box's for each burst, not one for each
// publication and one more for the note.
TEST_F(WindowPaintTest, BurstsOfControllersShareTheirFramesWithTheNotesAndThePillsPhases) {
    constexpr int bursts = 40;
    FramePaints paints;
    for (int attempt = 0; attempt < 3; ++attempt) {
        paints = paintsByFrame({box(3), pill()}, [&] {
            // Every 60 ms: three controllers 10 ms apart, then a note, on channel 3.
            for (int burst = 0; burst < bursts; ++burst) {
                for (int i = 0; i < 6; ++i) {
                    const auto n = static_cast<std::uint8_t>(burst * 6 + i);
                    if (i < 3) play({0xB2, static_cast<std::uint8_t>(1 + i), static_cast<std::uint8_t>(n % 128)});
                    if (i == 3) play({0x92, static_cast<std::uint8_t>(60 + burst % 24), 100});
                    runMessageLoop(10);
                }
            }
        });
        // A starved message thread paints too few frames as readily as a late one paints too many.
        if (paints.framesOf(0) > bursts / 2 && paints.framesOf(0) <= bursts * 4 / 3) break;
    }
    ASSERT_GT(paints.framesOf(0), bursts / 2) << "the box did not follow the controllers";
    EXPECT_GE(paints.framesOf(1), bursts / 3) << "the pill lost its pace";
    EXPECT_LE(paints.framesOf(0), bursts * 4 / 3) << "the box took frames of its own for what came within a display frame";
}

TEST_F(WindowPaintTest, NotesReachTheirBoxWithoutTheMainViewEvaluatingAgain) {
    // The first MIDI ends the wait for activity, which the toolbar shows.
    play({0x92, 60, 100});
    runMessageLoop(300);
    const auto evaluations = content().evaluationCount();
    for (std::uint8_t note = 61; note < 71; ++note) {
        play({0x92, note, 100});  // channel 3
        runMessageLoop(100);
    }
    runMessageLoop(200);
    EXPECT_EQ(box(3)->model().noteSection.note.text, "A#4");
    // The source list is published every 5 s (the same list): at most one evaluation for it.
    EXPECT_LE(content().evaluationCount() - evaluations, 1u) << "the notes' values went through whole evaluations";
}

TEST_F(WindowPaintTest, AGlowEndingRepaintsThatBoxOverTheGridWithoutTheGridPaintingUnderIt) {
    // The first controller on the channel adds its meter's row to the rail, which stands on the grid.
    play({0xB2, 7, 10});  // channel 3
    runMessageLoop(1200);
    settle();
    auto& grid = content().multiChannelArea().grid();
    int boxRepaints = 0;
    int gridRepaints = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int gridPaints = grid.paintCount();
        const int boxPaints = box(3)->paintCount();
        // The box's surface takes the glow and the accent border, then loses them: all of it repaints, opaque.
        play({0xB2, 7, static_cast<std::uint8_t>(20 + attempt)});
        for (int i = 0; i < 50 && !box(3)->model().recent; ++i) runMessageLoop(10);
        ASSERT_TRUE(box(3)->model().recent);
        for (int i = 0; i < 50 && box(3)->model().recent; ++i) runMessageLoop(100);
        ASSERT_FALSE(box(3)->model().recent);
        runMessageLoop(100);
        boxRepaints = box(3)->paintCount() - boxPaints;
        gridRepaints = grid.paintCount() - gridPaints;
        // A starved message thread may show the glow's coming and going in one frame: played again.
        if (boxRepaints >= 2) break;
    }
    // Under a box that is not opaque the grid paints with every repaint of the box; a stray repaint
    // of the grid for something else may still come in the second this takes on a loaded machine.
    EXPECT_GE(boxRepaints, 2);
    EXPECT_LT(gridRepaints, boxRepaints) << "the grid painted under an opaque box";
}

TEST_F(WindowPaintTest, AStackRowsGlowComesAndGoesOverTheGridWithoutTheGridPaintingUnderIt) {
    content().actions().setLayoutMode(ChannelGridLayout::channelStack);
    content().evaluate();
    auto& grid = content().multiChannelArea().grid();
    ASSERT_NE(grid.rowFor(3), nullptr);
    play({0xB2, 7, 10});  // channel 3
    runMessageLoop(1200);
    spy->attach();
    settle();
    const int gridPaints = grid.paintCount();
    const int rowPaints = grid.rowFor(3)->paintCount();
    play({0xB2, 7, 20});
    for (int i = 0; i < 50 && !grid.rowFor(3)->model().recent; ++i) runMessageLoop(10);
    ASSERT_TRUE(grid.rowFor(3)->model().recent);
    for (int i = 0; i < 50 && grid.rowFor(3)->model().recent; ++i) runMessageLoop(100);
    ASSERT_FALSE(grid.rowFor(3)->model().recent);
    runMessageLoop(100);
    const int rowRepaints = grid.rowFor(3)->paintCount() - rowPaints;
    EXPECT_GE(rowRepaints, 2);
    EXPECT_LT(grid.paintCount() - gridPaints, rowRepaints) << "the grid painted under an opaque row";
}

TEST_F(WindowPaintTest, ABendOnOneChannelGivesEveryStripItsRowAndRepaintsOnlyTheBoxes) {
    const auto hasBendRow = [&](std::int64_t channel) {
        auto* strip = box(channel);
        return strip != nullptr && strip->inputs().rowDataFlags.has_value() && strip->inputs().rowDataFlags->hasPitchBend;
    };
    const auto others = paintedBesides({&content().multiChannelArea().grid(), pill()}, 400, [&](int attempt) {
        play({0xE2, 0, static_cast<std::uint8_t>(0x50 + attempt)});  // channel 3
        // A busy machine brings the row late: the paints are watched from the bend until 400 ms after
        // every strip has it.
        testing::runMessageLoopUntil([&] { return hasBendRow(1) && hasBendRow(3) && hasBendRow(16); }, 20000);
    });
    EXPECT_TRUE(others.empty()) << "painted for a bend on channel 3:" << joined(others);
    for (const std::int64_t channel : {1, 3, 16}) {
        ASSERT_NE(box(channel), nullptr);
        ASSERT_TRUE(box(channel)->inputs().rowDataFlags.has_value());
        EXPECT_TRUE(box(channel)->inputs().rowDataFlags->hasPitchBend) << "channel " << channel;
    }
    EXPECT_EQ(box(3)->inputs().channel, content().actions().engine().channels->at(2));
}

// The single-channel layout in a window wider than its column, with no MIDI source: the banner spans
// the width. When a source appears the banner goes everywhere, right of the column too: what the
// window shows there is what it paints afresh.
class WindowBannerTest : public testing::JuceGuiTest {};

TEST_F(WindowBannerTest, ABannerThatGoesLeavesNothingRightOfTheInspectorsColumn) {
    {
        FrameClock frames;
        auto midi = std::make_shared<MemoryMidiService>();
        MainWindow window(RootServices{std::make_shared<InMemoryUserDefaults>(), midi, MidiBackend::none});
        auto& content = window.root().content();
        // The inspector's own fit comes deferred: the wide window is set once it has been made.
        const auto settled = [&] {
            content.evaluate();
            return testing::runMessageLoopUntil([&] { return !window.accessor().hasPendingLayout(); }, 10000);
        };
        content.actions().inspectChannel(3);
        ASSERT_TRUE(settled());
        window.setBounds(0, 0, 2400, 1000);
        ASSERT_TRUE(settled());
        ASSERT_EQ(window.getWidth(), 2400);
        ASSERT_TRUE(content.showsBanner());
        const auto inspector = content.inspectorArea().getBoundsInParent();
        ASSERT_LT(inspector.getRight() + 100, content.getWidth());
        const auto band = juce::Rectangle<int>(inspector.getRight() + 20, 0, content.getWidth() - inspector.getRight() - 40,
                                               inspector.getY() + 8);
        const auto shown = [&] { return testing::shownWindowPixels(window, window.getLocalArea(&content, band)); };
        const auto bannerPixels = [](const juce::Image& picture) {
            const auto banner = juce::Colour::fromFloatRGBA(0.16f, 0.115f, 0.045f, 1.0f).getARGB() | 0xff000000;
            int count = 0;
            for (int y = 0; y < picture.getHeight(); ++y) {
                for (int x = 0; x < picture.getWidth(); ++x) count += (picture.getPixelAt(x, y).getARGB() | 0xff000000) == banner;
            }
            return count;
        };
        ASSERT_TRUE(testing::runMessageLoopUntil([&] {
            const auto picture = shown();
            return picture && bannerPixels(*picture) > band.getWidth();
        }, 5000))
            << "no banner right of the column to begin with";

        midi->addSource({testing::EngineRig::endpointProperties({.displayName = "Keys", .uniqueID = 11}), {}, {}});
        midi->notify(MidiNotification::objectAdded);
        ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !content.showsBanner(); }, 5000));
        ASSERT_TRUE(settled());
        ASSERT_EQ(window.getWidth(), 2400);
        // A stale banner stays however long the window is given.
        EXPECT_TRUE(testing::runMessageLoopUntil([&] {
            const auto picture = shown();
            return picture && bannerPixels(*picture) == 0;
        }, 5000));
        const auto after = shown();
        ASSERT_TRUE(after.has_value()) << "the window could not be read";
        // Compared once the window has painted again (the inspector's box with it).
        const int boxPaints = content.inspectorArea().box().paintCount();
        window.repaint();
        ASSERT_TRUE(testing::runMessageLoopUntil([&] { return content.inspectorArea().box().paintCount() > boxPaints; }, 20000))
            << "the window did not paint again";
        const auto repainted = shown();
        ASSERT_TRUE(repainted.has_value()) << "the window could not be read";
        EXPECT_EQ(testing::differingPixels(*after, *repainted), 0) << "what the window shows is not what it paints";
    }
}

// The window repaints without clearing first (its peer is told so): every pixel of any area it
// repaints must be painted opaquely, whatever the picture held there before. Each tile of the
// window, painted alone over a garish fill and over a clear picture, must come out the same: idle,
// under a stream with the log shown, and as the glows fade.
TEST_F(WindowPaintTest, EveryRepaintedPixelIsPaintedOpaquelyWhateverLayThere) {
    ASSERT_TRUE(window->isOpaque());
    const auto paintedOpaquely = [&](const char* state) {
        const auto area = window->getLocalBounds();
        juce::Image cleared(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Image over(juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
        over.clear(area, juce::Colours::magenta.withAlpha(0.6f));
        // Tiles of odd sizes, so their edges cut rows, glyphs and outlines anywhere.
        for (int y = 0; y < area.getHeight(); y += 61) {
            for (int x = 0; x < area.getWidth(); x += 97) {
                const juce::RectangleList<int> tile(juce::Rectangle<int>(x, y, 97, 61).getIntersection(area));
                for (auto* picture : {&cleared, &over}) {
                    juce::LowLevelGraphicsSoftwareRenderer context(*picture, {}, tile);
                    juce::Graphics g(context);
                    window->paintEntireComponent(g, true);
                }
            }
        }
        EXPECT_EQ(testing::differingPixels(cleared, over), 0) << state;
    };
    paintedOpaquely("idle");
    content().actions().toggleGlobalLog();
    for (int i = 0; i < 30; ++i) {
        const auto channel = static_cast<std::uint8_t>(i % 16);
        play({static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(60 + i), 100});
        play({static_cast<std::uint8_t>(0xB0 | channel), 7, static_cast<std::uint8_t>(i * 4)});
        runMessageLoop(10);
    }
    paintedOpaquely("under a stream");
    runMessageLoop(700);
    paintedOpaquely("as the glows fade");
}

} // namespace
} // namespace torvane
