/*
 * Checks SettingsStore and SetupStore through a UserDefaults that is either held in memory or kept
 * in a JSON file, chosen by the test parameter. The fixture owns the defaults and builds both
 * stores on them, so a test can save through a store and look at the raw value underneath, or put
 * a raw value there and see what the store makes of it. Calling reopen() between writing and
 * reading makes the file variant read its data back from disk. The last test stands apart from the
 * fixture because it needs a real file whose writes can fail.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/persistence/AppSettingsJson.h"
#include "app/persistence/SettingsKeys.h"
#include "app/persistence/SettingsStore.h"
#include "app/persistence/SetupStore.h"
#include "app/persistence/TorvaneSetupJson.h"
#include "platform/defaults/InMemoryUserDefaults.h"
#include "platform/defaults/JsonFileUserDefaults.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TemporaryFolder.h"
#include "Fixtures.h"

namespace torvane {
namespace {

namespace keys = settings_keys;
using json_fields::Json;
using Labels = std::map<std::int64_t, std::string>;

// Held as a vector of the type that loadWatchedCCNumbers() is compared with, so that EXPECT_EQ
// works on the two directly.
const std::vector<std::int64_t> defaultWatched(defaultWatchedCCNumbers.begin(), defaultWatchedCCNumbers.end());

// Every test runs against the in-memory store and the JSON file; `reopen()` simulates a restart
// of the application (for the in-memory store it keeps the same object).
class Stores : public ::testing::TestWithParam<bool> {
protected:
    // GoogleTest builds a new fixture object for each test, so the first reopen() starts from an
    // empty folder_ or a new in-memory store.
    void SetUp() override { reopen(); }

    // Replaces both stores along with the defaults they were built on. References taken earlier
    // from settings() or setups() dangle afterwards, and in the file variant so do those from
    // defaults(), so tests call the accessors again.
    void reopen() {
        if (GetParam()) {
            defaults_.reset();  // the old store is gone before the new one reads the file
            defaults_ = std::make_unique<JsonFileUserDefaults>(folder_ / "Torvane" / "defaults.json");
        } else if (!defaults_) {
            // Created only once. Building it again on a later reopen() would lose the values that
            // the tests expect to find after the restart.
            defaults_ = std::make_unique<InMemoryUserDefaults>();
        }
        // These must come after the defaults are in place. In the file variant the previous stores
        // were built on an object that has just been destroyed, so they may not be used before
        // this point.
        settings_ = std::make_unique<SettingsStore>(*defaults_);
        setups_ = std::make_unique<SetupStore>(*defaults_);
    }

    UserDefaults& defaults() { return *defaults_; }
    SettingsStore& settings() { return *settings_; }
    SetupStore& setups() { return *setups_; }
    // Writes past the stores, so that tests can plant values a store would not write itself. A
    // failed assertion here returns from put() only; the calling test goes on.
    void put(std::string_view key, DefaultsValue value) { ASSERT_FALSE(defaults().set(key, std::move(value))); }

    // Declared before the defaults and the stores. Members are destroyed in reverse order, so the
    // folder outlives the file store that works inside it.
    testing::TemporaryFolder folder_;

private:
    std::unique_ptr<UserDefaults> defaults_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SetupStore> setups_;
};

// Builds a complete record from the full fixture and changes only what the tests tell apart. Equal
// arguments give equal records, which lets a test build the expected value a second time instead
// of keeping the first.
TorvaneSetup setupNamed(std::string name, std::uint64_t id, bool builtIn = false) {
    auto setup = setupFromJson(Json::parse(testing::fixture("setup-full.json")));
    setup->id = Uuid(7, id);
    setup->name = std::move(name);
    setup->isBuiltIn = builtIn;
    // Thirds give times without a short decimal form, such as 700000000.333... for id 1, so a
    // comparison after saving also notices lost digits.
    setup->createdAt = WallTime{700000000.0 + static_cast<double>(id) / 3.0};
    return *setup;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
std::vector<std::string> namesOf(const std::vector<TorvaneSetup>& setups) {
    std::vector<std::string> names;
    for (const auto& setup : setups) names.push_back(setup.name);
    return names;
}

// Parses the stored bytes without going through SetupStore, which makes records visible that
// loading would drop. The key must be present and hold data, since neither pointer is checked.
Json storedSetupArray(const UserDefaults& defaults) {
    return Json::parse(defaults.find(keys::userMonitorSetups)->data()->bytes);
}

// Nothing has been saved at this point, so each load has to fall back by itself.
TEST_P(Stores, EveryKeyHasItsDefaultWhenMissing) {
    EXPECT_EQ(settings().loadDefaultSettings(), AppSettings::factoryDefault());
    EXPECT_FALSE(settings().hasSavedDefaultSettings());
    EXPECT_EQ(settings().loadPitchBendDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(settings().loadPitchBendMeterDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_FALSE(settings().loadAdvancedPitchBendMeterScalingEnabled());
    EXPECT_EQ(settings().loadWatchedCCNumbers(), defaultWatched);
    EXPECT_EQ(settings().loadWatchedCCLabelStyle(), WatchedCCLabelStyle::namesAndCCNumbers);
    EXPECT_TRUE(settings().loadChannelLabels().empty());
    EXPECT_FALSE(settings().hasHiddenChannels());
    const auto visibility = settings().loadChannelVisibility();
    // The size is asserted first because the loop below would pass without checking anything on an
    // empty map.
    ASSERT_EQ(visibility.size(), 16u);
    for (const auto& [channel, filter] : visibility) EXPECT_EQ(filter, ChannelFilter{}) << channel;
    EXPECT_EQ(settings().loadSelectedPanicDestinationID(), noPanicDestinationID);
    EXPECT_FALSE(settings().loadPinWindow());
    EXPECT_TRUE(setups().loadUserSetups().empty());
}

// Plants a value of another kind under each key. Loading must neither convert it, such as the
// number 1 to true or the text "12" to 12, nor keep the usable part of a mixed list.
TEST_P(Stores, ValuesOfTheWrongKindReadAsDefaults) {
    put(keys::savedDefaultSettings, encodeAppSettings(AppSettings::factoryDefault()));  // text, not data
    put(keys::pitchBendDisplayRange, 4);
    put(keys::pitchBendMeterDisplayRange, DefaultsValue::Data{"semitones4"});
    put(keys::advancedPitchBendMeterScalingEnabled, 1);
    put(keys::watchedCCNumbers, DefaultsValue::Array{1, 7, "64"});
    put(keys::watchedCCLabelStyle, true);
    put(keys::channelLabels, DefaultsValue::Dictionary{{"1", "Bass"}, {"2", 3}});
    put(keys::channelVisibility, DefaultsValue::Dictionary{{"5", false}, {"6", "no"}});
    put(keys::selectedPanicDestinationID, "12");
    put(keys::pinWindow, "true");
    put(keys::userMonitorSetups, DefaultsValue::Array{});
    // Makes the file variant prove that the kinds survive the file: a text must not come back as
    // data, nor a 1 as a Boolean.
    reopen();
    EXPECT_FALSE(settings().hasSavedDefaultSettings());
    EXPECT_EQ(settings().loadDefaultSettings(), AppSettings::factoryDefault());
    EXPECT_EQ(settings().loadPitchBendDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(settings().loadPitchBendMeterDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_FALSE(settings().loadAdvancedPitchBendMeterScalingEnabled());
    EXPECT_EQ(settings().loadWatchedCCNumbers(), defaultWatched) << "one text element spoils the list";
    EXPECT_EQ(settings().loadWatchedCCLabelStyle(), WatchedCCLabelStyle::namesAndCCNumbers);
    EXPECT_TRUE(settings().loadChannelLabels().empty()) << "one number among the names gives no names";
    EXPECT_FALSE(settings().hasHiddenChannels());
    // Channel 5 was stored as false, yet it reads as visible because the text under "6"
    // invalidates the whole dictionary.
    EXPECT_TRUE(settings().loadChannelVisibility().at(5).isVisible) << "one text among the flags: all ignored";
    EXPECT_EQ(settings().loadSelectedPanicDestinationID(), noPanicDestinationID);
    EXPECT_FALSE(settings().loadPinWindow());
    EXPECT_TRUE(setups().loadUserSetups().empty());
}

// Here the kind is right and the content is not. Raw names are matched with their exact case, so
// "Semitones4" is unknown, while "noBends" is a known range that the meter does not accept.
TEST_P(Stores, ValuesOfTheRightKindButUnusableReadAsDefaults) {
    put(keys::savedDefaultSettings, DefaultsValue::Data{"{not json"});
    put(keys::pitchBendDisplayRange, "Semitones4");
    put(keys::pitchBendMeterDisplayRange, "noBends");
    put(keys::watchedCCNumbers, DefaultsValue::Array{});
    put(keys::watchedCCLabelStyle, "CCNumbersOnly");
    // This is 1099511627776, which does not fit in 32 bits. The load must give the "none" value
    // and not a truncated number.
    put(keys::selectedPanicDestinationID, std::int64_t{1} << 40);
    EXPECT_TRUE(settings().hasSavedDefaultSettings()) << "data that does not decode still counts as saved";
    EXPECT_EQ(settings().loadDefaultSettings(), AppSettings::factoryDefault());
    EXPECT_EQ(settings().loadPitchBendDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(settings().loadPitchBendMeterDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(settings().loadWatchedCCNumbers(), defaultWatched);
    EXPECT_EQ(settings().loadWatchedCCLabelStyle(), WatchedCCLabelStyle::namesAndCCNumbers);
    EXPECT_EQ(settings().loadSelectedPanicDestinationID(), noPanicDestinationID);

    put(keys::savedDefaultSettings, DefaultsValue::Data{""});
    EXPECT_TRUE(settings().hasSavedDefaultSettings());
    // The list is repaired rather than rejected: 200 becomes 127, -5 becomes 0, the second 1 goes
    // and the rest is sorted, which gives 0, 1, 74, 127.
    put(keys::watchedCCNumbers, DefaultsValue::Array{200, 1, 1, -5, 74});
    EXPECT_EQ(settings().loadWatchedCCNumbers(), (std::vector<std::int64_t>{0, 1, 74, 127}));
}

// Saves a value other than the default under each key, so that a load which merely falls back to
// its default cannot pass.
TEST_P(Stores, WhatIsSavedReadsBackAfterARestart) {
    AppSettings startup = AppSettings::factoryDefault();
    startup.selectedInputID = -3;
    // These labels belong to the startup record. They must not mix with the ones saved by
    // saveChannelLabels() below, which have a key of their own.
    startup.channelLabels = {{"2", "Keys"}};
    startup.autoStartMonitoring = false;
    ASSERT_FALSE(settings().saveDefaultSettings(startup));
    ASSERT_FALSE(settings().savePitchBendDisplayRange(PitchBendDisplayRange::noBends));
    ASSERT_FALSE(settings().savePitchBendMeterDisplayRange(PitchBendDisplayRange::semitones48));
    ASSERT_FALSE(settings().saveAdvancedPitchBendMeterScalingEnabled(true));
    ASSERT_FALSE(settings().saveWatchedCCNumbers(std::vector<std::int64_t>{1, 64}));
    ASSERT_FALSE(settings().saveWatchedCCLabelStyle(WatchedCCLabelStyle::ccNumbersOnly));
    ASSERT_FALSE(settings().saveChannelLabels({{1, "  Bass\n"}, {16, "Lead"}}));
    // Channel 3 is saved with no allowed types, but only the visible flag is stored. The types
    // come back complete, and channels that were not saved come back visible.
    ASSERT_FALSE(settings().saveChannelVisibility({{3, ChannelFilter{false, {}}}, {4, ChannelFilter{}}}));
    ASSERT_FALSE(settings().saveSelectedPanicDestinationID(allPanicDestinationsID));
    ASSERT_FALSE(settings().savePinWindow(true));
    ASSERT_FALSE(setups().saveUserSetups({setupNamed("Live", 1)}));
    reopen();
    EXPECT_EQ(settings().loadDefaultSettings(), startup);
    EXPECT_TRUE(settings().hasSavedDefaultSettings());
    EXPECT_EQ(settings().loadPitchBendDisplayRange(), PitchBendDisplayRange::noBends);
    EXPECT_EQ(settings().loadPitchBendMeterDisplayRange(), PitchBendDisplayRange::semitones48);
    EXPECT_TRUE(settings().loadAdvancedPitchBendMeterScalingEnabled());
    EXPECT_EQ(settings().loadWatchedCCNumbers(), (std::vector<std::int64_t>{1, 64}));
    EXPECT_EQ(settings().loadWatchedCCLabelStyle(), WatchedCCLabelStyle::ccNumbersOnly);
    EXPECT_EQ(settings().loadChannelLabels(), (Labels{{1, "Bass"}, {16, "Lead"}}));
    EXPECT_TRUE(settings().hasHiddenChannels());
    const auto visibility = settings().loadChannelVisibility();
    for (const auto& [channel, filter] : visibility) {
        EXPECT_EQ(filter.isVisible, channel != 3) << channel;
        EXPECT_EQ(filter.allowedTypes, MIDIEventTypeSet::all()) << "stored visibility brings back all types";
    }
    EXPECT_EQ(settings().loadSelectedPanicDestinationID(), allPanicDestinationsID);
    EXPECT_TRUE(settings().loadPinWindow());
    // Compares whole records, creation time included, with one built again from the same
    // arguments.
    EXPECT_EQ(setups().loadUserSetups(), std::vector<TorvaneSetup>{setupNamed("Live", 1)});
}

// The replacement happens while saving, so the raw value is examined: looking only at the loaded
// range would not show whether the save or the load had corrected it. The other range keeps
// "noBends", because there it is a valid choice.
TEST_P(Stores, MeterRangeNeverStoresNoBends) {
    ASSERT_FALSE(settings().savePitchBendMeterDisplayRange(PitchBendDisplayRange::noBends));
    EXPECT_EQ(*defaults().find(keys::pitchBendMeterDisplayRange), DefaultsValue("semitones2"));
    ASSERT_FALSE(settings().savePitchBendDisplayRange(PitchBendDisplayRange::noBends));
    EXPECT_EQ(*defaults().find(keys::pitchBendDisplayRange), DefaultsValue("noBends"));
    EXPECT_EQ(settings().loadPitchBendDisplayRange(), PitchBendDisplayRange::noBends);
}

TEST_P(Stores, ChannelNamesAreTrimmedAndOnlyChannelsOneToSixteenKept) {
    // The name for channel 2 is blank once trimmed and the other two channels are out of range, so
    // nothing remains. An empty dictionary is stored then; the key is not removed.
    ASSERT_FALSE(settings().saveChannelLabels({{2, " \t\n "}, {20, "Out"}, {0, "Zero"}}));
    EXPECT_EQ(*defaults().find(keys::channelLabels), DefaultsValue(DefaultsValue::Dictionary{}));
    // Trimming covers Unicode white space too: a no-break space in front and a line separator
    // behind are both removed.
    ASSERT_FALSE(settings().saveChannelLabels({{5, "\u00A0Pad\u2028"}}));
    EXPECT_EQ(*defaults().find(keys::channelLabels), DefaultsValue(DefaultsValue::Dictionary{{"5", "Pad"}}));

    // Loading filters again, since these entries did not pass through saveChannelLabels(). The key
    // "+3" is read as the number 3, while 17 is out of range, "4" has an empty name and "x" is no
    // number.
    put(keys::channelLabels, DefaultsValue::Dictionary{{"+3", "Plus"}, {"17", "Out"}, {"4", ""}, {"x", "Ex"}});
    EXPECT_EQ(settings().loadChannelLabels(), (Labels{{3, "Plus"}}));
}

TEST_P(Stores, VisibilityHoldingOnlyChannelFiveHidden) {
    // Channels missing from the dictionary count as visible, so one entry is enough to describe a
    // single hidden channel.
    put(keys::channelVisibility, DefaultsValue::Dictionary{{"5", false}});
    EXPECT_TRUE(settings().hasHiddenChannels());
    for (const auto& [channel, filter] : settings().loadChannelVisibility()) {
        EXPECT_EQ(filter.isVisible, channel != 5) << channel;
    }
    put(keys::channelVisibility, DefaultsValue::Dictionary{{"17", false}, {"5", true}});
    EXPECT_FALSE(settings().hasHiddenChannels()) << "channel 17 does not exist";

    // Channel 0 is left out while saving, and 16, the last valid channel, is kept.
    ASSERT_FALSE(settings().saveChannelVisibility({{0, ChannelFilter{false, {}}}, {16, ChannelFilter{false, {}}}}));
    EXPECT_EQ(*defaults().find(keys::channelVisibility), DefaultsValue(DefaultsValue::Dictionary{{"16", false}}));
}

// Fills all eleven keys first. Otherwise a key could be missing because it was never written, and
// the check for removed keys would prove nothing.
TEST_P(Stores, FullResetRemovesExactlySixKeys) {
    ASSERT_FALSE(settings().saveDefaultSettings(AppSettings::factoryDefault()));
    ASSERT_FALSE(settings().savePitchBendDisplayRange(PitchBendDisplayRange::semitones1));
    ASSERT_FALSE(settings().savePitchBendMeterDisplayRange(PitchBendDisplayRange::semitones1));
    ASSERT_FALSE(settings().saveAdvancedPitchBendMeterScalingEnabled(true));
    ASSERT_FALSE(settings().saveWatchedCCNumbers(std::vector<std::int64_t>{5}));
    ASSERT_FALSE(settings().saveWatchedCCLabelStyle(WatchedCCLabelStyle::ccNumbersOnly));
    ASSERT_FALSE(settings().saveChannelLabels({{1, "Bass"}}));
    ASSERT_FALSE(settings().saveChannelVisibility({{1, ChannelFilter{}}}));
    ASSERT_FALSE(settings().saveSelectedPanicDestinationID(42));
    ASSERT_FALSE(settings().savePinWindow(true));
    ASSERT_FALSE(setups().saveUserSetups({setupNamed("Kept", 1)}));

    ASSERT_FALSE(settings().removeResettableSettings());
    // Reading the file again shows that the removal reached the disk and not just the object in
    // memory.
    reopen();
    for (const std::string_view key :
         {keys::savedDefaultSettings, keys::pitchBendDisplayRange, keys::pitchBendMeterDisplayRange,
          keys::advancedPitchBendMeterScalingEnabled, keys::watchedCCNumbers, keys::watchedCCLabelStyle}) {
        EXPECT_FALSE(defaults().contains(key)) << key;
    }
    // Labels, visibility, panic destination, pin state and the user's setups must outlive the
    // reset. A new key has to be added to one of these two lists on purpose.
    for (const std::string_view key : {keys::channelLabels, keys::channelVisibility, keys::selectedPanicDestinationID,
                                       keys::pinWindow, keys::userMonitorSetups}) {
        EXPECT_TRUE(defaults().contains(key)) << key;
    }
}

// Names are compared without regard to case, and "Apple" stays before "APPLE" because it came
// first in the list passed in.
TEST_P(Stores, SavedSetupsLeaveOutBuiltInOnesAndAreSortedByName) {
    ASSERT_FALSE(setups().saveUserSetups({setupNamed("banana", 1), setupNamed("Default", 2, true),
                                          setupNamed("Apple", 3), setupNamed("APPLE", 4), setupNamed("cherry", 5)}));
    // Looks at the raw array, because loading filters and would hide a built-in record that had
    // been written by mistake.
    const Json stored = storedSetupArray(defaults());
    ASSERT_EQ(stored.size(), 4u);
    std::vector<std::string> storedNames;
    for (const Json& record : stored) storedNames.push_back(record["name"].get<std::string>());
    EXPECT_EQ(storedNames, (std::vector<std::string>{"Apple", "APPLE", "banana", "cherry"}));

    // A built-in record that reached the store some other way is dropped on reading too.
    Json withBuiltIn = stored;
    // "Aardvark" would sort to the front, so it could not go unnoticed if loading let it through.
    withBuiltIn.push_back(*toJson(setupNamed("Aardvark", 9, true)));
    put(keys::userMonitorSetups, DefaultsValue::Data{withBuiltIn.dump()});
    EXPECT_EQ(namesOf(setups().loadUserSetups()), (std::vector<std::string>{"Apple", "APPLE", "banana", "cherry"}));
}

TEST_P(Stores, OneBadRecordKeepsTheOthersAcrossLoadAndSave) {
    Json array = Json::array({*toJson(setupNamed("Zeta", 1)), *toJson(setupNamed("Alpha", 2))});
    Json broken = *toJson(setupNamed("Broken", 3));
    broken.erase("globalSettings");
    // Puts the broken record between the good ones, giving Zeta, Broken, Alpha, so a reader that
    // stops at the first bad record would lose Alpha.
    array.insert(array.begin() + 1, broken);
    put(keys::userMonitorSetups, DefaultsValue::Data{array.dump()});

    std::vector<TorvaneSetup> loaded = setups().loadUserSetups();
    EXPECT_EQ(namesOf(loaded), (std::vector<std::string>{"Alpha", "Zeta"}));

    // The loaded list holds no trace of the broken record, so a caller cannot pass it back. The
    // store itself has to carry it over when saving.
    loaded.push_back(setupNamed("Middle", 4));
    ASSERT_FALSE(setups().saveUserSetups(loaded));
    reopen();
    const Json stored = storedSetupArray(defaults());
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3], broken) << "the unreadable record is written back unchanged, after the others";
    EXPECT_EQ(namesOf(setups().loadUserSetups()), (std::vector<std::string>{"Alpha", "Middle", "Zeta"}));

    // Deleting every readable setup still keeps the unreadable one.
    ASSERT_FALSE(setups().saveUserSetups({}));
    EXPECT_EQ(storedSetupArray(defaults()), Json::array({broken}));
    EXPECT_TRUE(setups().loadUserSetups().empty());
}

// Tries a JSON object, JSON that breaks off, a text and a number. The text "[]" is refused
// although its content is an array, because the list must be stored as data. The old value moves
// unchanged to a second key, and the save then goes ahead.
TEST_P(Stores, ASetupListThatIsNotAnArrayIsKeptAsideBeforeTheFirstSave) {
    for (const DefaultsValue& unreadable :
         {DefaultsValue(DefaultsValue::Data{"{\"not\": \"an array\"}"}), DefaultsValue(DefaultsValue::Data{"[1, "}),
          DefaultsValue("[]"), DefaultsValue(12)}) {
        put(keys::userMonitorSetups, unreadable);
        EXPECT_TRUE(setups().loadUserSetups().empty());
        ASSERT_FALSE(setups().saveUserSetups({setupNamed("New", 1)}));
        // Must stop the test when the key is missing, since the next line dereferences the
        // pointer.
        ASSERT_NE(defaults().find(keys::unreadableUserMonitorSetups), nullptr);
        EXPECT_EQ(*defaults().find(keys::unreadableUserMonitorSetups), unreadable);
        EXPECT_EQ(namesOf(setups().loadUserSetups()), std::vector<std::string>{"New"});
        // Clears the copy so that the next round, and the final check after the loop, start with
        // nothing set aside.
        ASSERT_FALSE(defaults().remove(keys::unreadableUserMonitorSetups));
    }
    ASSERT_FALSE(setups().saveUserSetups({}));
    EXPECT_FALSE(defaults().contains(keys::unreadableUserMonitorSetups)) << "a readable list is not set aside";
}

TEST_P(Stores, SetupThatCannotBeEncodedWritesNothing) {
    ASSERT_FALSE(setups().saveUserSetups({setupNamed("Old", 1)}));
    TorvaneSetup bad = setupNamed("Bad", 2);
    // JSON has no notation for infinity, so this record cannot be written. The save must report an
    // error and leave the earlier list in place.
    bad.createdAt = WallTime{std::numeric_limits<double>::infinity()};
    EXPECT_TRUE(setups().saveUserSetups({setupNamed("Old", 1), bad}));
    EXPECT_EQ(namesOf(setups().loadUserSetups()), std::vector<std::string>{"Old"});
}

// The parameter is what reopen() tests: false runs on the in-memory store and true on the JSON
// file. The name function puts this into the test names, so a failure shows which store it
// concerns.
INSTANTIATE_TEST_SUITE_P(Implementations, Stores, ::testing::Values(false, true),
                         [](const auto& test) { return test.param ? "JsonFile" : "InMemory"; });

// A save returns something that converts to true when it fails, hence ASSERT_FALSE for success and
// EXPECT_TRUE for the two failing writes.
TEST(StoresOnFile, AFailedWriteIsReportedAndTheOldFileStays) {
    testing::TemporaryFolder folder;
    JsonFileUserDefaults defaults(folder / "defaults.json");
    SettingsStore settings(defaults);
    SetupStore setups(defaults);
    ASSERT_FALSE(settings.savePinWindow(true));
    ASSERT_FALSE(setups.saveUserSetups({setupNamed("Kept", 1)}));
    {
        // Lives only inside this block, so the setup saves above run while the folder can still be
        // written to.
        testing::ReadOnlyFolder readOnly(folder.path());
        EXPECT_TRUE(settings.savePinWindow(false));
        EXPECT_TRUE(setups.saveUserSetups({}));
    }
    // A second object on the same path reads what is really on disk; the first one might still
    // hold the values whose writing failed.
    JsonFileUserDefaults reopened(folder / "defaults.json");
    EXPECT_TRUE(SettingsStore(reopened).loadPinWindow());
    EXPECT_EQ(namesOf(SetupStore(reopened).loadUserSetups()), std::vector<std::string>{"Kept"});
}

} // namespace
} // namespace torvane
