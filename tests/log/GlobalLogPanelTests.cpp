/*
 * Checks the log at two levels: a model that turns published events into rows of text, and the
 * JUCE panel that draws those rows, opens system exclusive bytes and handles selection and
 * accessibility. Events enter a store with append and reach the model or panel with publish, so
 * the tests publish before they look. The repaint tests hang a recorder on a component to collect
 * the areas it is asked to repaint, then compare them with label bounds or a whole paint. Each
 * test declares the store before its panels, so the panels are destroyed first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/engine/GlobalMIDIStreamStore.h"
#include "app/log/GlobalLogPanel.h"
#include "app/log/LogTextLines.h"
#include "ui/AppTypography.h"
#include "platform/time/ManualScheduler.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

// Builds a message of exactly size bytes for sizes of 2 and up: F0, a count from 1, then F7. Size
// 14 gives F0, 01 to 0C, F7. The count wraps at 256, so long messages also hold data bytes of 0x80
// and above; the event is therefore constructed directly instead of being parsed. Each call has a
// new id, which tests keep to find the row again.
MIDIEvent sysex(std::size_t size) {
    std::vector<std::uint8_t> bytes{0xF0};
    for (std::size_t i = 1; i + 1 < size; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    bytes.push_back(0xF7);
    return MIDIEvent(Uuid::random(), MIDIEventType::sysex, MIDIBytes(bytes), {});
}

// The velocity is fixed at 100, which is the "Vel 100" in the expected texts. A null source leaves
// the event's own source name as parsing set it, and the rows then show "Unknown".
MIDIEvent note(std::uint8_t status, std::uint8_t key, const char* source = nullptr, WallTime at = {}) {
    auto event = *MIDIEvent::fromBytes(MIDIBytes{status, key, 100}, at);
    if (source != nullptr) event.sourceDisplayName = source;
    return event;
}

struct GlobalLogPanelModelTest : ::testing::Test {
    ManualScheduler scheduler;
    std::shared_ptr<GlobalMIDIStreamStore> store = GlobalMIDIStreamStore::create(scheduler);

    // Publishes first, because the model is made from the store's published events and should
    // include what the test has just appended. Each call makes a model from nothing, with no
    // previous one handed in.
    GlobalLogPanelModel model(bool labels = false, MIDIDisplayMode mode = MIDIDisplayMode::hybrid) {
        store->publish();
        return GlobalLogPanelModel::make(*store->events, mode, PitchBendDisplayRange::semitones2, labels);
    }
};

TEST_F(GlobalLogPanelModelTest, NewestFirstAtMost240) {
    EXPECT_EQ(model().count, 0u);
    EXPECT_TRUE(model().rows.empty());
    std::vector<Uuid> ids;
    for (int i = 0; i < 1000; ++i) {
        auto event = note(0x90, static_cast<std::uint8_t>(i % 128));
        ids.push_back(event.id);
        store->append(event);
    }
    const auto made = model();
    // The count covers all the events, while the rows stop at 240. With the newest first, row 0 is
    // ids[999] and row 239 is ids[999 - 239], which is ids[760].
    EXPECT_EQ(made.count, 1000u);
    ASSERT_EQ(made.rows.size(), 240u);
    EXPECT_EQ(made.rows.front().id, ids.back());
    EXPECT_EQ(made.rows.back().id, ids[760]);  // the 761st
}

TEST_F(GlobalLogPanelModelTest, TextsByModeChannelAndSource) {
    store->append(note(0x99, 60, "  Keys \n"));
    store->append(*MIDIEvent::fromBytes(MIDIBytes{0xB0, 7, 3}, {}));
    store->append(MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes{0xF8}, {}));
    auto made = model(true);
    // Rows run against the order of appending: 0 is the clock, 1 the controller and 2 the note.
    // The note's status 0x99 has low nibble 9, hence channel 10.
    EXPECT_EQ(made.rows[0].channel, "--");
    EXPECT_EQ(made.rows[0].sourceLabel, "Unknown");
    EXPECT_EQ(made.rows[1].sourceLabel, "Unknown");
    EXPECT_EQ(made.rows[2].channel, "10");
    EXPECT_EQ(made.rows[2].text, "Note On C4 Vel 100    [99 3C 64]");
    EXPECT_EQ(made.rows[2].sourceLabel, "Keys");
    auto blank = note(0x90, 61, " \t\n ");
    EXPECT_EQ(GlobalLogPanelModel::sourceLabelText(blank), "Unknown");
    auto trimmed = note(0x90, 61, "\n Pads \t");
    EXPECT_EQ(GlobalLogPanelModel::sourceLabelText(trimmed), "Pads");
    // Every Unicode blank and line break: no-break, ideographic and em spaces, next line, line and
    // paragraph separators.
    auto unicode = note(0x90, 61, "\u00A0\u2028 Drum\u00A0Pads\u3000\u0085");
    // Trimming stops at the first character that is not blank on either side, so the no-break
    // space inside the name stays.
    EXPECT_EQ(GlobalLogPanelModel::sourceLabelText(unicode), "Drum\u00A0Pads");
    auto onlyUnicodeBlanks = note(0x90, 61, "\u2003\u2029\u00A0");
    EXPECT_EQ(GlobalLogPanelModel::sourceLabelText(onlyUnicodeBlanks), "Unknown");
    EXPECT_EQ(model(false, MIDIDisplayMode::rawHex).rows[2].text, "99 3C 64");
    // With labels off the text stays empty; it does not fall back to "Unknown".
    EXPECT_TRUE(model(false).rows[2].sourceLabel.empty());
}

TEST_F(GlobalLogPanelModelTest, SysExPreviews) {
    // Fourteen bytes is the longest message shown whole. From fifteen on, the preview keeps the
    // first eight bytes and the last two, and the byte count tells how much the dots stand for.
    EXPECT_EQ(GlobalLogPanelModel::sysExPreview(sysex(14)), "F0 01 02 03 04 05 06 07 08 09 0A 0B 0C F7  (14 bytes)");
    EXPECT_EQ(GlobalLogPanelModel::sysExPreview(sysex(15)), "F0 01 02 03 04 05 06 07 ... 0D F7  (15 bytes)");
    store->append(sysex(300));
    const auto row = model().rows.front();
    EXPECT_TRUE(row.isSysEx);
    EXPECT_EQ(row.fullBytes.size(), 899u);
    // A system exclusive row has an empty channel, unlike the clock, whose row shows "--". Its
    // fullBytes hold all 300 bytes as hex: 600 digits and 299 spaces.
    EXPECT_TRUE(row.channel.empty());
}

// Making a model can take over the rows of the previous one. This runs a chain of such models
// beside fresh ones, over steps that shift, replace, restyle and clear the rows, so that anything
// stale carried over shows as a difference.
TEST_F(GlobalLogPanelModelTest, AModelMadeFromThePreviousOneEqualsOneMadeAfresh) {
    // Compares field by field and in order, so a row with the right text in the wrong place also
    // counts as a difference. The size check comes first and keeps the index into b in range.
    const auto same = [](const GlobalLogPanelModel& a, const GlobalLogPanelModel& b) {
        if (a.count != b.count || a.rows.size() != b.rows.size()) return false;
        for (std::size_t i = 0; i < a.rows.size(); ++i) {
            const auto& x = a.rows[i];
            const auto& y = b.rows[i];
            if (x.id != y.id || x.isSysEx != y.isSysEx || x.time != y.time || x.channel != y.channel || x.text != y.text ||
                x.fullBytes != y.fullBytes || x.sourceLabel != y.sourceLabel) {
                return false;
            }
        }
        return true;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        MIDIDisplayMode mode;
        bool labels;
    };
    // Appends n notes that cycle through the 16 channels and 128 keys, each `apart` seconds after
    // the one before. With the defaults they share one time.
    const auto notes = [&](int n, const char* source, WallTime at = {}, double apart = 0.0) {
        for (int i = 0; i < n; ++i) {
            store->append(note(static_cast<std::uint8_t>(0x90 + i % 16), static_cast<std::uint8_t>(i % 128), source,
                               WallTime{at.secondsSinceReferenceDate + apart * i}));
        }
    };
    const std::vector<Step> steps{
        {"the first events", [&] { notes(5, "Keys"); }, MIDIDisplayMode::hybrid, true},
        {"a few more", [&] { notes(3, "Pads"); }, MIDIDisplayMode::hybrid, true},
        {"nothing new", [] {}, MIDIDisplayMode::hybrid, true},
        {"more than the shown rows", [&] { notes(300, "Keys"); }, MIDIDisplayMode::hybrid, true},
        {"the same messages at other times, from other sources",
         [&] {
             // Twenty notes 0.3 ms apart run from .0004 to .0061 of a second, so several fall
             // within the same millisecond. The three after them share a time one hour later and
             // have no source.
             notes(20, "Pads", WallTime{760'000'000.0004}, 0.0003);
             notes(3, nullptr, WallTime{760'003'600.0}, 0.0);
         },
         MIDIDisplayMode::hybrid, true},
        {"system exclusive", [&] { store->append(sysex(40)); }, MIDIDisplayMode::hybrid, true},
        {"system exclusive moved down to the last row", [&] { notes(239, "Keys"); }, MIDIDisplayMode::hybrid, true},
        {"the system-exclusive row falls out and is written again for a note", [&] { notes(1, "Pads"); },
         MIDIDisplayMode::hybrid, true},
        {"another mode", [&] { notes(2, "Keys"); }, MIDIDisplayMode::rawHex, true},
        {"labels off", [&] { notes(2, "Keys"); }, MIDIDisplayMode::rawHex, false},
        {"cleared, then new events", [&] { store->clear(); notes(4, "Keys"); }, MIDIDisplayMode::rawHex, false},
    };
    // Lives across the steps, so each model is made from the one before it, even when the mode or
    // labels have changed in between. The first step starts from an empty model.
    GlobalLogPanelModel previous;
    for (const auto& step : steps) {
        step.act();
        store->publish();
        const auto fresh = GlobalLogPanelModel::make(*store->events, step.mode, PitchBendDisplayRange::semitones2, step.labels);
        // The old model is moved into the call and the result assigned back, so nothing may read
        // `previous` between the two. The fresh model is made from the same events and options
        // without it.
        previous = GlobalLogPanelModel::make(*store->events, step.mode, PitchBendDisplayRange::semitones2, step.labels, std::move(previous));
        EXPECT_TRUE(same(previous, fresh)) << "after " << step.what;
    }
}

using GlobalLogPanelTest = testing::JuceGuiTest;

TEST_F(GlobalLogPanelTest, OpeningOneSysExRowLeavesTheOthersAndOutlivesPublications) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    const auto first = sysex(300);
    const auto second = sysex(20);
    store->append(first);
    store->append(second);
    store->publish();
    GlobalLogPanel panel(*store);
    panel.setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, false,
                     ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    panel.setSize(380, 780);
    // The height with both rows closed is taken before the toggle, as the baseline for the growth
    // that opening the 300-byte message must cause.
    const int closed = panel.viewport().getViewedComponent()->getHeight();
    panel.toggleSysEx(first.id);
    EXPECT_TRUE(panel.expandedSysExIDs().contains(first.id));
    EXPECT_FALSE(panel.expandedSysExIDs().contains(second.id));
    EXPECT_GT(panel.viewport().getViewedComponent()->getHeight(), closed + 20);
    // The new note shifts both messages down a row. The open state is held by event id, not by row
    // index, so it stays with the first message.
    store->append(note(0x90, 60));
    store->publish();
    // The panel has the third event as soon as publish returns; the test does not advance the
    // scheduler.
    EXPECT_EQ(panel.model().count, 3u);
    EXPECT_TRUE(panel.expandedSysExIDs().contains(first.id));
    panel.toggleSysEx(first.id);
    EXPECT_TRUE(panel.expandedSysExIDs().empty());
}

// A panel of the store's events, shown on the desktop (as accessibility needs a window).
struct ShownPanel {
    GlobalLogPanel panel;
    ShownPanel(GlobalMIDIStreamStore& store, bool labels, int width = 380,
               MIDIDisplayMode mode = MIDIDisplayMode::humanReadable)
        : panel(store) {
        panel.setOptions(mode, PitchBendDisplayRange::semitones2, labels, ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
        panel.setSize(width, 600);
        panel.addToDesktop(0);
        panel.setVisible(true);
    }
    // The component inside the viewport holds the rows and the source labels. Its height is that
    // of the whole content, and mouse positions and repaint areas in the tests below are in its
    // coordinates.
    juce::Component& list() { return *panel.viewport().getViewedComponent(); }
};

TEST_F(GlobalLogPanelTest, MeasuredRowsAreOnlyTheShownOnes) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    const auto open = sysex(300);
    store->append(open);
    store->append(sysex(20));
    store->publish();
    GlobalLogPanel panel(*store);
    panel.setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, false,
                     ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    panel.toggleSysEx(open.id);
    // Forty widths, from 300 to 690. Were heights kept for each width a row has had, the count
    // below would grow with them.
    for (int width = 300; width < 700; width += 10) panel.setSize(width, 600);
    EXPECT_EQ(panel.measuredSysExRows(), 2u) << "one entry per shown row, whatever the widths it had";

    // Both messages leave the newest 240.
    for (int i = 0; i < 240; ++i) store->append(note(0x90, 60));
    store->publish();
    EXPECT_EQ(panel.measuredSysExRows(), 0u);
    EXPECT_TRUE(panel.expandedSysExIDs().contains(open.id)) << "the open state itself stays";
}

TEST_F(GlobalLogPanelTest, ThePreviewTakesUpToTwoLines) {
    const auto font = AppTypography::font(9.5f, FontWeight::semibold);
    const juce::String preview = "F0 01 02 03 04 05 06 07 ... 0D F7  (300 bytes)";
    const float natural = font.stringWidth(preview);
    const auto at = [&](float width) { return wrapLogText(font, preview, width, 2); };
    ASSERT_EQ(at(natural + 1.0f).size(), 1u);
    EXPECT_EQ(at(natural + 1.0f).front().shown, preview);

    // Two lines of 0.7 of the natural width have room for 1.4 times the text, so it fits without a
    // cut and the byte count survives on the second line.
    const auto two = at(natural * 0.7f);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[1].shown.endsWith("(300 bytes)")) << two[1].shown;
    EXPECT_FALSE(two[0].shown.endsWith(" ")) << "a break takes its spaces";
    // The small allowance is for rounding in the summed glyph widths.
    EXPECT_LE(two[0].width(), natural * 0.7f + 0.05f);

    // Too narrow for two lines: the second is cut with an ellipsis.
    const auto cut = at(natural * 0.3f);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_TRUE(cut[1].cut);
    EXPECT_TRUE(cut[1].shown.endsWith(juce::String::charToString(0x2026)));
    EXPECT_LE(cut[1].width(), natural * 0.3f + 0.05f);

    // In the panel: a narrow row grows by the second line rather than cutting the byte count.
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    store->append(sysex(300));
    store->publish();
    ShownPanel wide(*store, false, 700);
    ShownPanel narrow(*store, false, 340);
    // The store holds one event, so the difference in height comes from that row alone: one more
    // line of the preview font. The allowance of 1 covers rounding to whole pixels.
    EXPECT_NEAR(narrow.list().getHeight() - wide.list().getHeight(), font.height(), 1.0);
}

// Records the areas a component is asked to repaint (as JUCE hands them to a cached image, which
// this stands in for and which paints the component as usual). The component owns it.
class RepaintRecorder final : public juce::CachedComponentImage {
public:
    explicit RepaintRecorder(juce::Component& component) : component_(component) {
        component.setCachedComponentImage(this);
        areas.clear();  // taking the image's place repaints the component
    }
    // Paints the component directly into the given context and keeps no image, so what is drawn is
    // current whatever areas were recorded.
    void paint(juce::Graphics& g) override { component_.paintEntireComponent(g, false); }
    // A repaint of the whole component arrives here without an area, so its full bounds are
    // recorded. Returning true lets JUCE pass the request on to the parents, as it would without a
    // recorder.
    bool invalidateAll() override {
        areas.add(component_.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override {
        areas.add(area);
        return true;
    }
    void releaseResources() override {}

    juce::RectangleList<int> areas;

private:
    juce::Component& component_;
};

TEST_F(GlobalLogPanelTest, APublicationRepaintsOnlyWhatItChanges) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    for (int i = 0; i < 300; ++i) store->append(note(0x90, static_cast<std::uint8_t>(40 + i % 40), "Keys"));
    store->publish();
    ShownPanel shown(*store, true);
    auto& list = shown.list();
    // The component takes ownership in the constructor, so the raw pointer is not deleted here and
    // is valid only as long as the list keeps this image.
    auto* recorder = new RepaintRecorder(list);
    juce::RectangleList<int> labels;
    // The list's children are the source labels, one for each of the 240 rows. All events so far
    // have the same source, so these bounds still hold after the next notes arrive.
    for (auto* badge : list.getChildren()) labels.add(badge->getBounds());
    ASSERT_EQ(labels.getNumRectangles(), 240);

    store->publish();
    EXPECT_TRUE(recorder->areas.isEmpty()) << "a publication that changes nothing repaints nothing";

    // New events of the same source, shown in the places of others: the labels, dots and channels
    // stay, the times and texts repaint, each from where it changes.
    for (int i = 0; i < 3; ++i) store->append(note(0x90, static_cast<std::uint8_t>(90 + i), "Keys"));
    store->publish();
    EXPECT_FALSE(recorder->areas.isEmpty());
    for (const auto& area : recorder->areas) {
        EXPECT_FALSE(labels.intersects(area)) << area.toString() << " covers a source label";
        // The dot lies at the left edge, within the first 10 pixels, so an area starting further
        // right leaves it alone.
        EXPECT_GT(area.getX(), 10) << area.toString() << " reaches the dot";
    }

    // An event of another source repaints its row's label.
    recorder->areas.clear();
    // The newest event takes the top row, whose label is the list's first child.
    store->append(note(0x90, 60, "Pads"));
    store->publish();
    EXPECT_TRUE(recorder->areas.intersects(list.getChildren()[0]->getBounds()));
}

// Under a stream, each row in view takes the time of the one before it: where only the last
// digits differ, the repaint takes those digits and the few in front whose ink reaches them, not
// the time whole, nor the text beside the label.
TEST_F(GlobalLogPanelTest, TimesChangingInTheirLastDigitsRepaintOnlyTheirEnds) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    // The extra 0.2 ms keeps each time clear of a millisecond boundary. A double of this size is
    // exact to about 0.1 microseconds, so rounding cannot move a time into the neighbouring
    // millisecond.
    const auto at = [](int millisecond) { return WallTime{760'000'000.0 + millisecond / 1000.0 + 0.0002}; };
    for (int i = 0; i < 300; ++i) store->append(note(0x90, 60, "Keys", at(i)));
    store->publish();
    ShownPanel shown(*store, true);
    auto& list = shown.list();
    auto* recorder = new RepaintRecorder(list);
    const auto label = list.getChildren()[0]->getBounds();
    const int timeWidth = label.getX() - 13;  // the time's field, from after the dot to the label

    // Each row moves on by one millisecond. The top row goes from .299 to .300, where three digits
    // change at once, and that must still stay under half of the time's width.
    store->append(note(0x90, 60, "Keys", at(300)));
    store->publish();
    ASSERT_FALSE(recorder->areas.isEmpty());
    for (const auto& area : recorder->areas) {
        const auto onALabelsLine = [&] {
            for (auto* badge : list.getChildren()) {
                // True when the area and a label overlap vertically; areas that only touch at an
                // edge do not count.
                if (area.getY() < badge->getBottom() && area.getBottom() > badge->getY()) return true;
            }
            return false;
        };
        EXPECT_TRUE(onALabelsLine()) << area.toString() << " is not on a time's line";
        EXPECT_LE(area.getRight(), label.getX()) << area.toString() << " reaches the label";
        EXPECT_LT(area.getWidth(), timeWidth / 2) << area.toString() << " takes most of the time";
    }
}

// What a person sees after the panel repaints only what it was asked to, against the panel painted
// whole: the same pixels, publication after publication.
TEST_F(GlobalLogPanelTest, RepaintingOnlyTheChangedAreasShowsWhatAWholePaintShows) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    for (int i = 0; i < 250; ++i) store->append(note(static_cast<std::uint8_t>(0x90 + i % 3), static_cast<std::uint8_t>(40 + i % 50), "Keys"));
    store->publish();
    // Both passes use the same store, so the second starts with the events the first one added,
    // but with a new panel, image and recorder.
    for (const bool labels : {true, false}) {
        ShownPanel shown(*store, labels);
        auto& panel = shown.panel;
        const auto paintWhole = [&panel] {
            juce::Image image(juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
            juce::Graphics g(image);
            panel.paintEntireComponent(g, false);
            return image;
        };
        // This image is painted whole once and then lives through all the steps, as the screen
        // would. An area the panel fails to ask for keeps its old pixels and is counted in that
        // step and in later ones until something repaints it.
        auto seen = paintWhole();
        // The recorder sits on the panel here, not on the list: repaints of child components
        // travel up to it and arrive in the panel's coordinates, which are those of the image.
        auto* recorder = new RepaintRecorder(panel);
        const auto differingPixels = [&] {
            {
                juce::Graphics g(seen);
                // Limits the painting to the recorded areas. The inner block ends the graphics
                // context before the pixels are read, and the areas are then cleared so that the
                // next step starts with its own.
                g.reduceClipRegion(recorder->areas);
                panel.paintEntireComponent(g, false);
            }
            recorder->areas.clear();
            const auto whole = paintWhole();
            int differing = 0;
            for (int y = 0; y < whole.getHeight(); ++y) {
                for (int x = 0; x < whole.getWidth(); ++x) differing += whole.getPixelAt(x, y) != seen.getPixelAt(x, y) ? 1 : 0;
            }
            return differing;
        };

        const auto opened = sysex(40);
        // The steps build on each other: the message must be appended before it is opened, and the
        // word selected before notes move the selection down. They capture by reference and run
        // while the panel and `opened` are alive.
        const std::vector<std::pair<std::string, std::function<void()>>> steps{
            {"notes of the same source", [&] { for (int i = 0; i < 7; ++i) store->append(note(0x80, static_cast<std::uint8_t>(60 + i), "Keys")); }},
            {"one controller", [&] { store->append(*MIDIEvent::fromBytes(MIDIBytes{0xB5, 7, 3}, {})); }},
            {"another source", [&] { store->append(note(0x9F, 61, "Pads and a longer name")); }},
            {"a clock", [&] { store->append(MIDIEvent(Uuid::random(), MIDIEventType::realtime, MIDIBytes{0xF8}, {})); }},
            {"system exclusive", [&] { store->append(opened); }},
            {"notes after it", [&] { for (int i = 0; i < 3; ++i) store->append(note(0x90, static_cast<std::uint8_t>(20 + i), "Keys")); }},
            {"its bytes opened", [&] { panel.toggleSysEx(opened.id); }},
            {"a word selected", [&] {
                 auto& list = *panel.viewport().getViewedComponent();
                 // Double-clicks over a 2-pixel grid until a word is hit, so the test does not
                 // depend on exact text positions. Both loops stop at the first selection.
                 for (float y = 0.0f; y < 40.0f && panel.selectedText().empty(); y += 2.0f) {
                     for (float x = 0.0f; x < 300.0f && panel.selectedText().empty(); x += 2.0f) {
                         list.mouseDoubleClick(testing::mouseEventAt(list, {x, y}, 2));
                     }
                 }
                 // A failed assertion in a lambda leaves only the lambda, so the steps after it
                 // still run.
                 ASSERT_FALSE(panel.selectedText().empty());
             }},
            {"notes under the selection", [&] { for (int i = 0; i < 2; ++i) store->append(note(0x90, static_cast<std::uint8_t>(70 + i), "Keys")); }},
            {"a scroll and notes", [&] {
                 // Scrolls first, so the new notes arrive while the view is away from the top.
                 panel.viewport().setViewPosition(0, 300);
                 for (int i = 0; i < 5; ++i) store->append(note(0x90, static_cast<std::uint8_t>(30 + i), "Keys"));
             }},
            {"a burst", [&] { for (int i = 0; i < 40; ++i) store->append(note(static_cast<std::uint8_t>(0x90 + i % 16), static_cast<std::uint8_t>(i), "Keys")); }},
        };
        for (const auto& [what, act] : steps) {
            act();
            // Opening a row or selecting a word changes the panel and not the store, so those
            // steps may have nothing to publish.
            if (store->pendingPublish()) store->publish();
            EXPECT_EQ(differingPixels(), 0) << "after " << what << (labels ? " with" : " without") << " source labels";
        }
    }
}

TEST_F(GlobalLogPanelTest, APanelWhoseSizeOrOptionsChangedPaintsAsOneMadeThatWay) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    for (int i = 0; i < 60; ++i) {
        // Four keys over 16 channels and two sources make many texts and labels recur, and times
        // 0.4 ms apart often share a millisecond. Any reuse of measured or cut text therefore has
        // plenty of repeats to work on.
        store->append(note(static_cast<std::uint8_t>(0x90 + i % 16), static_cast<std::uint8_t>(40 + i % 4), i % 2 ? "Keys" : "Pads",
                           WallTime{760'000'000.0 + 0.0004 * i}));
    }
    store->publish();
    const auto painted = [](GlobalLogPanel& panel) {
        juce::Image image(juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g(image);
        panel.paintEntireComponent(g, false);
        return image;
    };
    struct Look {
        const char* what;
        int width;
        MIDIDisplayMode mode;
        bool labels;
        double textScale;
    };
    // Narrow widths cut the hybrid texts; each look follows the one before it on the same panel.
    const std::vector<Look> looks{
        {"wide, hybrid, labels", 520, MIDIDisplayMode::hybrid, true, 1.0},
        {"narrower", 250, MIDIDisplayMode::hybrid, true, 1.0},
        {"narrower still", 190, MIDIDisplayMode::hybrid, true, 1.0},
        {"another mode", 190, MIDIDisplayMode::rawHex, true, 1.0},
        {"without labels", 190, MIDIDisplayMode::rawHex, false, 1.0},
        {"larger text", 190, MIDIDisplayMode::humanReadable, false, 1.3},
        {"wide again", 520, MIDIDisplayMode::hybrid, true, 1.3},
    };
    // This panel goes through all the looks in turn, while each `fresh` panel knows just one. A
    // width, font, mode or cut text kept from an earlier look would show up as differing pixels.
    GlobalLogPanel changing(*store);
    for (const auto& look : looks) {
        const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, look.textScale};
        changing.setOptions(look.mode, PitchBendDisplayRange::semitones2, look.labels, metrics);
        changing.setSize(look.width, 400);
        GlobalLogPanel fresh(*store);
        fresh.setOptions(look.mode, PitchBendDisplayRange::semitones2, look.labels, metrics);
        fresh.setSize(look.width, 400);
        const auto seen = painted(changing);
        const auto expected = painted(fresh);
        int differing = 0;
        for (int y = 0; y < seen.getHeight(); ++y) {
            for (int x = 0; x < seen.getWidth(); ++x) differing += seen.getPixelAt(x, y) != expected.getPixelAt(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << look.what;
    }
}

// Walks JUCE's accessibility tree below a handler.
void collectAccessible(const juce::AccessibilityHandler& handler, std::vector<const juce::AccessibilityHandler*>& out) {
    for (auto* child : handler.getChildren()) {
        out.push_back(child);
        collectAccessible(*child, out);
    }
}

TEST_F(GlobalLogPanelTest, SourceLabelsAreStaticTextsToAccessibility) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    store->append(note(0x90, 60, " Keys "));
    store->append(sysex(20));
    store->append(note(0x91, 61));
    store->publish();
    ShownPanel shown(*store, true);
    auto* root = shown.panel.getAccessibilityHandler();
    ASSERT_NE(root, nullptr);
    std::vector<const juce::AccessibilityHandler*> all;
    collectAccessible(*root, all);
    std::vector<std::pair<std::string, std::string>> labels;
    for (const auto* handler : all) {
        if (handler->getRole() == juce::AccessibilityRole::staticText && handler->getTitle().startsWith("Source ")) {
            labels.emplace_back(handler->getTitle().toStdString(), handler->getHelp().toStdString());
        }
    }
    // Newest first: the note without a source, the message without one, then the first note with
    // its name trimmed. The title carries the prefix, and the help text is the bare label.
    EXPECT_EQ(labels, (std::vector<std::pair<std::string, std::string>>{
                          {"Source Unknown", "Unknown"}, {"Source Unknown", "Unknown"}, {"Source Keys", "Keys"}}));

    // A new event moves every row down: each label goes with its row, newest first, top to bottom.
    const auto sourceLabels = [&] {
        std::vector<const juce::AccessibilityHandler*> handlers;
        collectAccessible(*root, handlers);
        std::vector<std::pair<std::string, int>> found;
        for (const auto* handler : handlers) {
            if (handler->getRole() == juce::AccessibilityRole::staticText && handler->getTitle().startsWith("Source ")) {
                found.emplace_back(handler->getTitle().toStdString(), handler->getComponent().getY());
            }
        }
        return found;
    };
    const auto before = sourceLabels();
    store->append(note(0x92, 62, "Pads"));
    store->publish();
    const auto after = sourceLabels();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].first, "Source Pads");
    // Each old label must now be one place further on, and strictly below the label before it.
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i + 1].first, before[i].first) << i;
        EXPECT_GT(after[i + 1].second, after[i].second) << i;
    }

    // Without source labels there are none.
    shown.panel.setOptions(MIDIDisplayMode::humanReadable, PitchBendDisplayRange::semitones2, false,
                           ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    all.clear();
    collectAccessible(*root, all);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](auto* h) { return h->getTitle().startsWith("Source "); }));
}

TEST_F(GlobalLogPanelTest, ARowsTextAndAnOpenRowsBytesCanBeSelectedAndCopied) {
    ManualScheduler scheduler;
    auto store = GlobalMIDIStreamStore::create(scheduler);
    const auto message = sysex(40);
    store->append(message);
    store->append(note(0x90, 60));
    store->publish();
    ShownPanel shown(*store, false);
    auto& list = shown.list();
    shown.panel.toggleSysEx(message.id);
    using testing::mouseEventAt;

    // The note is the first row: drag across its text from where the text begins.
    const float y = 6.0f;
    float start = -1.0f;
    // Finds the left edge of the text by double-clicking one pixel further right each time. The
    // first hit falls on the first word, so `start` is a position from which a drag takes in the
    // whole text.
    for (float x = 0.0f; x < 380.0f && start < 0.0f; x += 1.0f) {
        list.mouseDoubleClick(mouseEventAt(list, {x, y}, 2));
        if (!shown.panel.selectedText().empty()) start = x;
    }
    ASSERT_GE(start, 0.0f);
    EXPECT_EQ(shown.panel.selectedText(), "Note") << "a double click selects a word";
    list.mouseDown(mouseEventAt(list, {start, y}, 1));
    // The drag ends at the list's right edge, beyond the text, and the selection stops with the
    // text.
    list.mouseDrag(mouseEventAt(list, {static_cast<float>(list.getWidth() - 1), y}, 1));
    list.mouseUp(mouseEventAt(list, {static_cast<float>(list.getWidth() - 1), y}, 1));
    EXPECT_EQ(shown.panel.selectedText(), "Note On C4 Vel 100");
    // Puts a known text on the clipboard, so that a key press that is accepted but copies nothing
    // fails the next check.
    juce::SystemClipboard::copyTextToClipboard("before");
    EXPECT_TRUE(list.keyPressed(juce::KeyPress('c', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "Note On C4 Vel 100");

    // The open message's bytes: the first byte under its first line, then down to the end.
    float bytesTop = -1.0f;
    for (float at = 20.0f; at < static_cast<float>(list.getHeight()) && bytesTop < 0.0f; at += 1.0f) {
        list.mouseDoubleClick(mouseEventAt(list, {140.0f, at}, 2));
        if (shown.panel.selectedText() == "F0") bytesTop = at;
    }
    ASSERT_GE(bytesTop, 0.0f) << shown.panel.selectedText();
    // Starts 2 pixels left of the hit, towards the front of the first byte, and ends 50 pixels
    // below the list, so the drag also covers a release outside the component.
    list.mouseDown(mouseEventAt(list, {138.0f, bytesTop}, 1));
    list.mouseDrag(mouseEventAt(list, {379.0f, static_cast<float>(list.getHeight() + 50)}, 1));
    list.mouseUp(mouseEventAt(list, {379.0f, static_cast<float>(list.getHeight() + 50)}, 1));
    // The message is row 1, as the note is newer. The copy must equal its 40 bytes on one line,
    // 119 characters, with no breaks added where the panel wraps them.
    EXPECT_EQ(shown.panel.selectedText(), shown.panel.model().rows[1].fullBytes);
    EXPECT_TRUE(shown.panel.expandedSysExIDs().contains(message.id)) << "selecting bytes does not close the row";

    // A click elsewhere drops the selection; Ctrl+C then goes on to the window's keys.
    list.mouseDown(mouseEventAt(list, {2.0f, y}, 1));
    list.mouseUp(mouseEventAt(list, {2.0f, y}, 1));
    EXPECT_TRUE(shown.panel.selectedText().empty());
    // Returning false tells JUCE that the key was not used, and it can then be offered to other
    // components.
    EXPECT_FALSE(list.keyPressed(juce::KeyPress('c', juce::ModifierKeys::commandModifier, 0)));

    // Closing the row drops a selection in its bytes.
    list.mouseDoubleClick(mouseEventAt(list, {140.0f, bytesTop}, 2));
    ASSERT_EQ(shown.panel.selectedText(), "F0");
    shown.panel.toggleSysEx(message.id);
    EXPECT_TRUE(shown.panel.selectedText().empty());
}

} // namespace
} // namespace torvane
