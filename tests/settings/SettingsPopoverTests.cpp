/*
 * Drives the settings popover through its controls, which are looked up by title and clicked, and
 * reads the effect from the engine, the clipboard string or the reported notices. A click is
 * delivered through the message queue, so the loop runs before its result is checked. Changes made
 * directly in the engine reach the controls through refresh(). The save dialog, notices and
 * clipboard are passed in as services, which lets a test decide when and how a dialog ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings/SettingsPopover.h"
#include "app/settings/SettingsTexts.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace torvane {
namespace {

TEST(SettingsTexts, TitlesOptionsAndHeights) {
    // Only letters change; the ampersand and the spaces stay.
    EXPECT_EQ(SettingsTexts::capitalised("Guitar Synth & Hex Pickup"), "GUITAR SYNTH & HEX PICKUP");
    EXPECT_EQ(SettingsTexts::sourceBendRanges().size(), 9u);
    // The source list begins with a range of zero, while the meter list begins at one semitone.
    EXPECT_EQ(SettingsTexts::bendRangeTitle(SettingsTexts::sourceBendRanges().front()), "No Bends / 0");
    EXPECT_EQ(SettingsTexts::meterBendRanges().size(), 8u);
    EXPECT_EQ(SettingsTexts::bendRangeTitle(SettingsTexts::meterBendRanges().front()), "+/-1 semitone");
    EXPECT_EQ(SettingsTexts::bendRangeTitle(PitchBendDisplayRange::semitones48), "+/-48 semitones");
    EXPECT_EQ(SettingsTexts::displayModeTitle(MIDIDisplayMode::hybrid), "Names + Hex");
    EXPECT_EQ(SettingsTexts::stringChannelTitles().back(), "Ch. 11");
    // The cap is 82 % of the given height, held between 460 and 640. 500 gives 410 and is raised
    // to 460, 700 gives 574, 780 gives 639.6 just below the limit, and 800 gives 656 and is cut to
    // 640.
    EXPECT_EQ(SettingsTexts::scrollHeightCap(500), 460);
    EXPECT_EQ(SettingsTexts::scrollHeightCap(700), 574);
    EXPECT_NEAR(SettingsTexts::scrollHeightCap(780), 639.6, 1e-9);
    EXPECT_EQ(SettingsTexts::scrollHeightCap(800), 640);
}

// Answers at once, inside choose(), with no path, as a cancelled dialog would.
class NoChooser final : public SaveFileChooser {
public:
    void choose(const Request&, std::function<void(std::optional<std::filesystem::path>)> done) override { done(std::nullopt); }
};

class SettingsPopoverTest : public testing::JuceGuiTest, public testing::EngineRig {
protected:
    // The engine has to be started first, because the popover's services refer to it. The
    // clipboard service writes into the fixture's string.
    void SetUp() override {
        start();
        popover = std::make_unique<SettingsPopoverContent>(
            SettingsPopoverContent::Services{*engine, chooser, [](const std::string&, const std::string&) {},
                                             [this](const std::string& text) { clipboard = text; }, nullptr, "", ""},
            ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    }
    // Destroys the popover before the engine and the chooser it was given.
    void TearDown() override { popover.reset(); }

    NoChooser chooser;
    // Starts with text, so that copying an empty log can be told from not copying at all.
    std::string clipboard = "before";
    std::unique_ptr<SettingsPopoverContent> popover;
};

TEST_F(SettingsPopoverTest, ControlsWriteTheEngineAndFollowIt) {
    // Mail and site are both empty in this fixture, so there is no support card after the logging
    // card.
    EXPECT_EQ(popover->shownCardTitles(),
              (std::vector<std::string>{"APPEARANCE", "BEND-RANGE BEHAVIOUR", "MIDI EVENT DISPLAY", "WATCHED CONTROLLERS",
                                        "GUITAR SYNTH & HEX PICKUP", "LOGGING"}));
    auto* numbers = dynamic_cast<juce::ToggleButton*>(popover->control("Show Channel Numbers"));
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->getToggleState(), *engine->showChannelNumbers);
    numbers->triggerClick();
    runMessageLoop(50);
    EXPECT_EQ(numbers->getToggleState(), *engine->showChannelNumbers);
    engine->showChannelNumbers = !*engine->showChannelNumbers;  // changed elsewhere: the toggle follows
    popover->refresh(ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    EXPECT_EQ(numbers->getToggleState(), *engine->showChannelNumbers);

    // The meter range exists only while advanced scaling is on.
    auto* meter = popover->control("Meter Display Range");
    // The control exists even while it is hidden. refresh() only changes its visibility, so this
    // pointer stays usable below.
    ASSERT_NE(meter, nullptr);
    EXPECT_FALSE(meter->isVisible());
    const int before = popover->getHeight();
    engine->advancedPitchBendMeterScalingEnabled = true;
    popover->refresh(ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    EXPECT_TRUE(meter->isVisible());
    EXPECT_GE(popover->getHeight(), before);

    // A filter writes the whole record once; guitar choices wait while guitar mode is off.
    auto* clock = dynamic_cast<juce::ToggleButton*>(popover->control("Clock"));
    clock->triggerClick();
    runMessageLoop(50);
    // The clock toggle clears the realtime flag and must leave the other filters, such as notes,
    // as they were.
    EXPECT_FALSE(engine->globalFilters->realtime);
    EXPECT_TRUE(engine->globalFilters->notes);
    auto* first = popover->control("String 1 Channel");
    EXPECT_FALSE(first->isEnabled());
    // The guitar settings are one value: copy it, change a field and assign the whole back.
    auto guitar = *engine->guitarMode;
    guitar.isEnabled = true;
    engine->guitarMode = guitar;
    popover->refresh(ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    EXPECT_TRUE(first->isEnabled());

    // Copy Log copies the text log, an empty one too.
    dynamic_cast<juce::Button*>(popover->control("Copy Log"))->triggerClick();
    runMessageLoop(50);
    EXPECT_EQ(clipboard, "");
}

TEST_F(SettingsPopoverTest, TheSupportCardIsShownOnlyWithALink) {
    struct Case {
        std::string mail, site;
        std::vector<std::string> links;
    };
    const std::vector<Case> cases{{"", "", {}},
                                  {"help@example.org", "", {"Contact Support"}},
                                  {"", "example.org", {"Visit example.org"}},
                                  {"help@example.org", "example.org", {"Contact Support", "Visit example.org"}}};
    // Each case needs its own popover, since mail and site are handed over at construction.
    for (const auto& c : cases) {
        SettingsPopoverContent settings(SettingsPopoverContent::Services{*engine, chooser, [](const std::string&, const std::string&) {},
                                                                         [](const std::string&) {}, nullptr, c.mail, c.site},
                                        ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
        const auto titles = settings.shownCardTitles();
        // One link is enough for the card, and two links still share a single card, which comes
        // last.
        EXPECT_EQ(std::count(titles.begin(), titles.end(), "SUPPORT"), c.links.empty() ? 0 : 1) << c.mail << " " << c.site;
        EXPECT_EQ(titles.back(), c.links.empty() ? "LOGGING" : "SUPPORT");
        for (const auto& link : c.links) {
            auto* button = settings.control(link);
            ASSERT_NE(button, nullptr) << link;
            EXPECT_TRUE(button->isVisible()) << link;
        }
    }
}

// Keeps the save dialog's answer until the test gives it.
class HeldChooser final : public SaveFileChooser {
public:
    std::function<void(std::optional<std::filesystem::path>)> pending;
    // Returns without calling done, so the dialog counts as open until a test calls pending.
    void choose(const Request&, std::function<void(std::optional<std::filesystem::path>)> done) override {
        pending = std::move(done);
    }
};

// Tells whether the object holding it is still alive: its destructor marks it dead.
struct Liveness {
    // Any value other than the 0 written by the destructor would do as the mark.
    static constexpr int alive = 0x5AFE;
    int state = alive;
    ~Liveness() { state = 0; }
};

// The popover owns the notice callback it was given, and the export outlives the popover. The
// pending answer must therefore hold what it needs itself, including its own copy of the callback,
// and must not reach back into the popover.
TEST_F(SettingsPopoverTest, AFailedExportIsReportedAfterThePopoverIsGone) {
    HeldChooser held;
    std::vector<std::string> notices;
    auto closing = std::make_unique<SettingsPopoverContent>(
        SettingsPopoverContent::Services{*engine, held,
                                         [&notices, witness = Liveness{}](const std::string& title, const std::string& message) {
                                             // witness is captured by value, so it lives exactly
                                             // as long as the callback object that holds it. A
                                             // call through the popover's destroyed callback would
                                             // take the second branch.
                                             notices.push_back(witness.state == Liveness::alive
                                                                   ? title + ": " + message
                                                                   : "reported through a destroyed popover");
                                         },
                                         [](const std::string&) {}, nullptr, "", ""},
        ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0});
    dynamic_cast<juce::Button*>(closing->control("Export TXT"))->triggerClick();
    runMessageLoop(50);
    // Stops here if no dialog was opened, because calling an empty std::function below would
    // throw.
    ASSERT_TRUE(held.pending);

    // The popover closes while the dialog is open; then the write fails.
    closing.reset();
    testing::TemporaryFolder folder;
    const auto file = folder / "Torvane Log.txt";
    {
        // The folder is read-only for this block only. The answer does its writing inside the
        // call, so the new file cannot be created.
        testing::ReadOnlyFolder readOnly(folder.path());
        held.pending(file);
    }
    // The notice is there without running the message loop. It names the failed step, the path and
    // the system's reason, and it comes exactly once.
    EXPECT_EQ(notices, (std::vector<std::string>{"Export Failed: create " + file.string() + ": Permission denied"}));
}

} // namespace
} // namespace torvane
