/*
 * Checks how a TorvaneSetup turns into JSON and back, for one record with toJson() and
 * setupFromJson() and for a list with encodeSetups() and decodeSetups(). Most decoding tests start
 * from a fixture, and the failure cases change one part of the full record at a time. Raw texts
 * are kept in the record's fields, and accessors such as pitchBendMeterDisplayRange() interpret
 * them with a fallback. The remaining tests need no JSON: they cover the normalising of channel
 * settings and the sorting by name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/persistence/TorvaneSetupJson.h"
#include "Fixtures.h"

namespace torvane {
namespace {

using json_fields::Json;
using testing::fixture;

// The high and low halves of 6F9619FF-8B86-D011-B42D-00C04FC964FF, the identity that both the full
// and the minimal fixture carry.
const Uuid fixtureID(0x6F9619FF8B86D011ull, 0xB42D00C04FC964FFull);

// The low half of the identifier works as a tag, by which the sorting test can tell records apart
// whose names differ only in case.
TorvaneSetup named(std::string name, std::uint64_t low = 0) {
    TorvaneSetup setup;
    setup.id = Uuid(1, low);
    setup.name = std::move(name);
    return setup;
}

std::vector<std::string> namesOf(const std::vector<TorvaneSetup>& setups) {
    std::vector<std::string> names;
    for (const TorvaneSetup& setup : setups) names.push_back(setup.name);
    return names;
}

TEST(TorvaneSetup, FullFixtureDecodesEveryField) {
    const auto setup = setupFromJson(Json::parse(fixture("setup-full.json")));
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->id, fixtureID);
    EXPECT_EQ(setup->name, "Studio A");
    EXPECT_FALSE(setup->isBuiltIn);
    // An exact comparison on purpose: the parser has to produce the same double as the compiler
    // does for this literal.
    EXPECT_EQ(setup->createdAt.secondsSinceReferenceDate, 795000000.123456789);
    ASSERT_TRUE(setup->midiInput);
    EXPECT_EQ(setup->midiInput->uniqueID, -2);
    EXPECT_EQ(setup->midiInput->identity->deviceName, "Keystation 49");
    // This ID and the one on the next line are the two ends of the signed 32-bit range; both must
    // come through without wrapping.
    EXPECT_EQ(setup->clockSource, (MonitorSetupClockSource{2147483647, "Drum Machine"}));
    EXPECT_EQ(setup->panicDestination, (MonitorSetupPanicDestination{-2147483648LL, "Synth Rack"}));

    const ChannelSetupSettings& channels = setup->channelSettings;
    EXPECT_EQ(channels.visibleChannels, (std::vector<std::int64_t>{1, 2, 10}));
    EXPECT_EQ(channels.layoutModeRawValue, "Channel Stack");
    EXPECT_EQ(channels.channelOrderRawValue, "descending");
    EXPECT_FALSE(channels.showChannelNumbers);
    EXPECT_EQ(channels.watchedCCNumbers, (std::vector<std::int64_t>{1, 7, 64, 74}));
    EXPECT_EQ(channels.guitarMode.highestStringChannel, 3);
    // The record keeps channel numbers as text keys, and labelsByChannel() turns them into
    // numbers.
    EXPECT_EQ(channels.labelsByChannel(), (std::map<std::int64_t, std::string>{{1, "Bass"}, {10, "Drums"}}));

    const GlobalSetupSettings& global = setup->globalSettings;
    EXPECT_FALSE(global.showGlobalLog);
    EXPECT_FALSE(global.showChannelEventLists());
    EXPECT_EQ(global.displayMode(), MIDIDisplayMode::rawHex);
    EXPECT_FALSE(global.globalFilters.pitchBend);
    EXPECT_EQ(global.pitchBendDisplayRange(), PitchBendDisplayRange::noBends);
    EXPECT_TRUE(global.advancedPitchBendMeterScalingEnabled());
    EXPECT_EQ(global.pitchBendMeterDisplayRange(), PitchBendDisplayRange::semitones12);
}

TEST(TorvaneSetup, WrittenAndReadBackEqualsTheOriginalBitForBit) {
    auto setup = setupFromJson(Json::parse(fixture("setup-full.json")));
    ASSERT_TRUE(setup);
    // Values that a careless number format would damage: a neighbouring double that differs only
    // in its last bit, negative zero, a very small number, a negative time and the smallest
    // positive double.
    for (const double createdAt : {795000000.123456789, std::nextafter(795000000.1, 1e12), -0.0, 1e-300,
                                   -978307200.000001, 5e-324}) {
        setup->createdAt = WallTime{createdAt};
        const auto json = toJson(*setup);
        ASSERT_TRUE(json);
        const auto text = encodeSetups(std::vector<TorvaneSetup>{*setup});
        ASSERT_TRUE(text);
        const auto back = decodeSetups(*text);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ(back->front(), *setup);
        // Needed for -0.0, which compares equal to 0.0, so the check above would not notice a lost
        // sign.
        EXPECT_EQ(std::signbit(back->front().createdAt.secondsSinceReferenceDate), std::signbit(createdAt));
    }
    const Json written = *toJson(*setup);
    EXPECT_EQ(written["id"], "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Collects the keys in the order they are iterated, which pins the order in which they are
    // written. With sorted keys, channelSettings would come first instead of id.
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "isBuiltIn", "createdAt", "midiInput", "clockSource",
                                              "panicDestination", "channelSettings", "globalSettings"}));
}

// Decoding must accept a record without its optional parts and keep them absent, while the
// accessors still supply usable values.
TEST(TorvaneSetup, MinimalFixtureDecodesWithOptionalPartsAbsent) {
    const auto setup = setupFromJson(Json::parse(fixture("setup-minimal.json")));
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->id, fixtureID) << "lower-case identifier text is the same identity";
    EXPECT_FALSE(setup->midiInput);
    EXPECT_FALSE(setup->clockSource);
    EXPECT_FALSE(setup->panicDestination);
    EXPECT_FALSE(setup->channelSettings.channelLabels);
    EXPECT_TRUE(setup->channelSettings.labelsByChannel().empty());
    EXPECT_TRUE(setup->globalSettings.showChannelEventLists());
    EXPECT_FALSE(setup->globalSettings.advancedPitchBendMeterScalingEnabled());
    EXPECT_EQ(setup->globalSettings.pitchBendMeterDisplayRange(), PitchBendDisplayRange::semitones2);
    EXPECT_EQ(setup->globalSettings.pitchBendDisplayRange(), PitchBendDisplayRange::semitones2)
        << "an unknown source range reads as two semitones";

    // Absent parts must be left out of the output altogether; writing them as null would already
    // fail these checks.
    const Json written = *toJson(*setup);
    for (const char* key : {"midiInput", "clockSource", "panicDestination"}) EXPECT_FALSE(written.contains(key));
    EXPECT_FALSE(written["channelSettings"].contains("channelLabels"));
    for (const char* key : {"showChannelEventListsRawValue", "advancedPitchBendMeterScalingEnabledRawValue",
                            "pitchBendMeterDisplayRangeRawValue"}) {
        EXPECT_FALSE(written["globalSettings"].contains(key)) << key;
    }
    EXPECT_EQ(setupFromJson(written), setup);
}

// The raw field may hold whatever text was stored, so the accessor is what keeps "noBends" away
// from the meter. A name in the wrong case is unknown and gives two semitones as well.
TEST(TorvaneSetup, MeterRangeNeverReadsAsNoBends) {
    GlobalSetupSettings global;
    for (const auto& [raw, range] : std::initializer_list<std::pair<const char*, PitchBendDisplayRange>>{
             {"noBends", PitchBendDisplayRange::semitones2},
             {"semitones48", PitchBendDisplayRange::semitones48},
             {"Semitones48", PitchBendDisplayRange::semitones2}}) {
        global.pitchBendMeterDisplayRangeRawValue = raw;
        EXPECT_EQ(global.pitchBendMeterDisplayRange(), range) << raw;
    }
}

// Decoding is strict: a missing required part or a value of the wrong type rejects the whole
// record instead of being replaced by a default.
TEST(TorvaneSetup, FailingRecordsGiveNothing) {
    EXPECT_FALSE(setupFromJson(Json::parse(fixture("setup-wrong-type.json")))) << "isBuiltIn 0 is not a Boolean";

    const Json full = Json::parse(fixture("setup-full.json"));
    // The pointer is a JSON pointer, a path such as /midiInput/uniqueID, so a case can reach
    // nested fields without code of its own.
    struct Case {
        const char* pointer;
        Json value;
    };
    // Some values are only just wrong: the second identifier lacks its hyphens, and
    // 9223372036854775808 is one more than a signed 64-bit integer can hold. An empty guitarMode
    // object fails because its fields are required.
    for (const Case& c : std::initializer_list<Case>{
             {"/id", "not-a-uuid"},
             {"/id", "6F9619FF8B86D011B42D00C04FC964FF"},
             {"/name", nullptr},
             {"/createdAt", "795000000"},
             {"/createdAt", true},
             {"/midiInput/uniqueID", Json::parse("9223372036854775808")},
             {"/midiInput/uniqueID", 1.5},
             {"/clockSource/displayName", 3},
             {"/panicDestination", "none"},
             {"/channelSettings/visibleChannels", Json::parse("[1, \"2\"]")},
             {"/channelSettings/watchedCCNumbers", Json::parse("[1, 2.5]")},
             {"/channelSettings/channelLabels", Json::parse("{\"1\": 1}")},
             {"/channelSettings/guitarMode", Json::object()},
             {"/globalSettings/pitchBendDisplayRangeRawValue", nullptr},
             {"/globalSettings/advancedPitchBendMeterScalingEnabledRawValue", 1},
         }) {
        // Works on a new copy for each case, so that a rejection can only come from this one
        // change.
        Json changed = full;
        changed[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_FALSE(setupFromJson(changed)) << c.pointer << " = " << c.value.dump();
    }
    for (const char* key : {"id", "name", "isBuiltIn", "createdAt", "channelSettings", "globalSettings"}) {
        Json changed = full;
        changed.erase(key);
        EXPECT_FALSE(setupFromJson(changed)) << "without " << key;
    }
    // Null counts as absent for these three optional parts, whereas the null name in the cases
    // above is an error.
    for (const char* key : {"midiInput", "clockSource", "panicDestination"}) {
        Json changed = full;
        changed[key] = nullptr;
        EXPECT_TRUE(setupFromJson(changed)) << key << " null is absent";
    }
    // decodeSetups() takes all records or none. Keeping the readable ones next to a broken one is
    // the work of SetupStore.
    Json oneBad = Json::array({full, full});
    oneBad[1].erase("globalSettings");
    EXPECT_FALSE(decodeSetups(oneBad.dump())) << "one bad record fails the array";
    EXPECT_FALSE(decodeSetups("{}"));
    // An empty array is a successful result with no records, which callers must be able to tell
    // from the failure that "{}" gives.
    EXPECT_EQ(decodeSetups("[]"), std::vector<TorvaneSetup>{});
}

// JSON cannot express NaN, so toJson() returns nothing, and one such record makes encodeSetups()
// fail for the whole list.
TEST(TorvaneSetup, NonFiniteCreationTimeCannotBeWritten) {
    TorvaneSetup setup = named("x");
    setup.createdAt = WallTime{std::nan("")};
    EXPECT_FALSE(toJson(setup));
    EXPECT_FALSE(encodeSetups(std::vector<TorvaneSetup>{named("ok"), setup}));
}

// Channels outside 1 to 16 are dropped, not moved to the nearest valid one, and the rest is sorted
// without duplicates. If nothing is left, all sixteen channels are shown, so a setup cannot end up
// with none visible.
TEST(ChannelSetupSettings, VisibleChannelsAreNormalised) {
    using List = std::vector<std::int64_t>;
    const List all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(ChannelSetupSettings::normalizedVisibleChannels(List{0, 3, 3, 17, 2}), (List{2, 3}));
    EXPECT_EQ(ChannelSetupSettings::normalizedVisibleChannels(List{}), all);
    EXPECT_EQ(ChannelSetupSettings::normalizedVisibleChannels(List{20}), all);
    EXPECT_EQ(ChannelSetupSettings::normalizedVisibleChannels(List{16, 1, INT64_MIN}), (List{1, 16}));
}

TEST(ChannelSetupSettings, BuilderNormalisesEveryPart) {
    GuitarModeSettings guitar;
    guitar.isEnabled = true;
    guitar.highestStringChannel = 2;
    // Label 30 lies beyond the last channel and is dropped; label 2 stays, and its key becomes the
    // text "2".
    guitar.customStringLabels = {{2, "Low"}, {30, "Out"}};
    const std::vector<std::int64_t> visible{9, 1, 1};
    // Clamping makes 200 into 127 and -4 into 0. Sorted without the second 1, that leaves twelve
    // numbers, of which the first ten are kept. The cut comes after the sorting, so 74 is lost
    // although it was given first.
    const std::vector<std::int64_t> watched{74, 1, 200, 1, 7, -4, 11, 12, 13, 14, 15, 16, 17};
    const auto settings = ChannelSetupSettings::normalizing(
        visible, ChannelGridLayout::channelStack, ChannelOrder::descending, false, watched, guitar,
        {{1, "Bass"}, {0, "Zero"}, {3, ""}, {17, "Out"}, {16, " Lead "}});
    EXPECT_EQ(settings.visibleChannels, (std::vector<std::int64_t>{1, 9}));
    EXPECT_EQ(settings.layoutModeRawValue, "Channel Stack");
    EXPECT_EQ(settings.channelOrderRawValue, "descending");
    EXPECT_FALSE(settings.showChannelNumbers);
    EXPECT_EQ(settings.watchedCCNumbers, (std::vector<std::int64_t>{0, 1, 7, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(settings.guitarMode, (PersistedGuitarModeSettings{true, false, 2, {{"2", "Low"}}}));
    // Labels for channels 0 and 17 and the empty one are dropped. The spaces around "Lead" stay,
    // unlike in SettingsStore::saveChannelLabels(), which trims names.
    EXPECT_EQ(settings.channelLabels, (std::map<std::string, std::string>{{"1", "Bass"}, {"16", " Lead "}}));

    // Empty input is treated differently by part: no visible channels becomes all sixteen, while
    // an empty watched list stays empty.
    const auto plain = ChannelSetupSettings::normalizing({}, ChannelGridLayout::twoByEight, ChannelOrder::ascending,
                                                         true, {}, GuitarModeSettings{}, {});
    EXPECT_EQ(plain.layoutModeRawValue, "2x8");
    EXPECT_EQ(plain.channelOrderRawValue, "ascending");
    EXPECT_TRUE(plain.watchedCCNumbers.empty()) << "the engine substitutes its default list";
    EXPECT_EQ(plain.channelLabels, (std::map<std::string, std::string>{})) << "present even when empty";
    EXPECT_EQ(plain.visibleChannels.size(), 16u);
}

// Comparing by character code would put "Zoo" before "ant". Names that are equal apart from case
// must keep their given order, so the sort has to be stable: apple with tag 1 stays before APPLE
// with tag 3.
TEST(TorvaneSetup, SortsByNameIgnoringCaseAndKeepsEqualNamesInOrder) {
    std::vector<TorvaneSetup> setups = {named("apple", 1), named("Banana", 2), named("APPLE", 3), named("banana", 4),
                                        named("Cherry", 5), named("ant", 6), named("Zoo", 7), named("", 8)};
    TorvaneSetup::sortedByName(setups);
    EXPECT_EQ(namesOf(setups),
              (std::vector<std::string>{"", "ant", "apple", "APPLE", "Banana", "banana", "Cherry", "Zoo"}));
    EXPECT_EQ(setups[2].id.low(), 1u);
    EXPECT_EQ(setups[3].id.low(), 3u);
}

} // namespace
} // namespace torvane
