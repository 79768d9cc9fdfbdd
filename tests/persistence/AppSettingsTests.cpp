/*
 * Checks how the app settings record is read from JSON and written back. Text goes in through
 * decodeAppSettings, which gives an empty optional when the record is refused, and comes out
 * through encodeAppSettings. Tests that need one precise fault parse the full fixture into a tree,
 * change a node and hand the tree to appSettingsFromJson. The record keeps texts, numbers and keys
 * as they were stored, and accessors such as layoutMode() and channelFilters() interpret them
 * afterwards, so an odd value can pass the decoder and still read as a default.
 */
#include <gtest/gtest.h>

#include "app/persistence/AppSettingsJson.h"
#include "app/persistence/GuitarModeSettings.h"
#include "Fixtures.h"

namespace torvane {
namespace {

using json_fields::Json;
using testing::fixture;

// Keeps the object's own iteration order, so comparing the result with a vector checks the order
// of the fields as well as their presence. The expected lists are not alphabetical, so Json has to
// keep insertion order.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

TEST(AppSettings, FactoryRecordMatchesItsFixtureAndRoundTrips) {
    const AppSettings& factory = AppSettings::factoryDefault();
    // Addresses are compared, not values: both calls have to return one shared object that
    // outlives them.
    EXPECT_EQ(&factory, &AppSettings::factoryDefault());
    EXPECT_EQ(decodeAppSettings(fixture("app-settings-factory.json")), factory);
    // Both sides are parsed first, so whitespace in the fixture makes no difference.
    EXPECT_EQ(Json::parse(encodeAppSettings(factory)), Json::parse(fixture("app-settings-factory.json")));
    EXPECT_EQ(decodeAppSettings(encodeAppSettings(factory)), factory);

    EXPECT_EQ(keysOf(toJson(factory)),
              (std::vector<std::string>{"layoutModeRawValue", "channelOrderRawValue", "showChannelNumbersRawValue",
                                        "showGlobalLog", "showChannelEventListsRawValue", "displayModeRawValue",
                                        "globalFilters", "guitarMode", "channelVisibility", "channelLabels",
                                        "autoStartMonitoring"}))
        << "field order, absent input fields left out";
    EXPECT_EQ(keysOf(toJson(factory)["globalFilters"]),
              (std::vector<std::string>{"notes", "controlChange", "pitchBend", "pressure", "programChange", "realtime",
                                        "sysex"}));
    EXPECT_EQ(keysOf(toJson(factory)["guitarMode"]),
              (std::vector<std::string>{"isEnabled", "reverseStringOrder", "highestStringChannel",
                                        "customStringLabels"}));
}

TEST(AppSettings, FullRecordDecodesEveryFieldAndRoundTrips) {
    const auto settings = decodeAppSettings(fixture("app-settings-full.json"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->selectedInputID, 1234567);
    EXPECT_EQ(settings->selectedInputName, "Keystation 49");
    ASSERT_TRUE(settings->selectedInputIdentity);
    EXPECT_EQ(settings->selectedInputIdentity->manufacturer, "M-Audio");
    EXPECT_EQ(settings->selectedInputIdentity->entityName, "Keystation 49 MIDI 1");
    EXPECT_EQ(settings->layoutMode(), ChannelGridLayout::channelStack);
    EXPECT_EQ(settings->channelOrder(), ChannelOrder::descending);
    EXPECT_FALSE(settings->showChannelNumbers());
    EXPECT_FALSE(settings->showGlobalLog);
    EXPECT_FALSE(settings->showChannelEventLists());
    EXPECT_EQ(settings->displayMode(), MIDIDisplayMode::hybrid);
    // The flags alternate, so a field read into its neighbour's place would show.
    EXPECT_EQ(settings->globalFilters, (PersistedGlobalFilters{true, false, true, false, true, false, true}));
    EXPECT_EQ(settings->guitarMode.highestStringChannel, 11);
    EXPECT_EQ(settings->guitarMode.customStringLabels.at("16"), "High E");
    EXPECT_FALSE(settings->autoStartMonitoring);

    const auto filters = settings->channelFilters();
    // An assertion, because the loop below would pass on an empty map without checking anything.
    ASSERT_EQ(filters.size(), 16u);
    for (const auto& [channel, filter] : filters) {
        EXPECT_EQ(filter.isVisible, channel != 3) << channel;
        // The global filters above have kinds switched off, yet every channel still allows all
        // types: the two levels of filtering stay separate.
        EXPECT_EQ(filter.allowedTypes, MIDIEventTypeSet::all());
    }
    EXPECT_EQ(settings->channelLabelsByNumber(),
              (std::map<std::int64_t, std::string>{{1, "Bass"}, {10, "Drums"}}));

    // A refused second read gives an empty optional, which differs from the record and fails here
    // too.
    EXPECT_EQ(decodeAppSettings(encodeAppSettings(*settings)), settings);
}

TEST(AppSettings, OptionalKeysMayBeMissingAndReadAsTheirDefaults) {
    const auto settings = decodeAppSettings(fixture("app-settings-without-optional-keys.json"));
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->selectedInputID);
    EXPECT_FALSE(settings->selectedInputName);
    EXPECT_FALSE(settings->selectedInputIdentity);
    // The raw value stays empty and the accessor supplies the default, so a missing key can still
    // be told from a stored default.
    EXPECT_FALSE(settings->channelOrderRawValue);
    EXPECT_EQ(settings->channelOrder(), ChannelOrder::ascending);
    EXPECT_TRUE(settings->showChannelNumbers());
    EXPECT_TRUE(settings->showChannelEventLists());
    EXPECT_EQ(settings->layoutMode(), ChannelGridLayout::twoByEight) << "1×16 Wide is an old name of the grid";
    // A text that matches no display mode does not fail the record; the accessor falls back
    // instead.
    EXPECT_EQ(settings->displayMode(), MIDIDisplayMode::humanReadable) << "\"hex\" is not \"Hex\"";
    // Clamping is left to GuitarModeSettings::fromPersisted, which turns 0 into 1. Doing it in the
    // decoder would change the stored number on the next write.
    EXPECT_EQ(settings->guitarMode.highestStringChannel, 0) << "the stored form keeps what was written";

    const Json written = toJson(*settings);
    // The decoder takes null for an optional key as well, so the round trip below could not tell
    // an omitted key from a null one. The written tree itself has to be looked at.
    for (const char* key : {"selectedInputID", "selectedInputName", "selectedInputIdentity", "channelOrderRawValue",
                            "showChannelNumbersRawValue", "showChannelEventListsRawValue"}) {
        EXPECT_FALSE(written.contains(key)) << key << " is left out, not written as null";
    }
    EXPECT_EQ(decodeAppSettings(encodeAppSettings(*settings)), settings);
}

TEST(AppSettings, ChannelKeysOutsideOneToSixteenOrNotPlainNumbersAreSkipped) {
    const auto settings = decodeAppSettings(fixture("app-settings-bad-channel-keys.json"));
    ASSERT_TRUE(settings) << "odd keys do not fail the record";
    for (const auto& [channel, filter] : settings->channelFilters()) {
        // A channel without a usable key comes out visible, so 5 is the only hidden one.
        EXPECT_EQ(filter.isVisible, channel != 5) << channel << ": only \"+5\" and \"05\" name a channel";
    }
    EXPECT_EQ(settings->channelLabelsByNumber(), (std::map<std::int64_t, std::string>{{7, "Plus"}, {16, "Lead"}}));
    // The record holds guitar labels under their text keys; fromPersisted turns these into channel
    // numbers and drops the unusable ones.
    const GuitarModeSettings guitar = GuitarModeSettings::fromPersisted(settings->guitarMode);
    EXPECT_EQ(guitar.highestStringChannel, 11);
    EXPECT_EQ(guitar.customStringLabels, (std::map<std::int64_t, std::string>{{12, "Low E"}}));
}

TEST(AppSettings, FailingFixturesGiveNoRecord) {
    for (const char* name : {"app-settings-missing-required.json", "app-settings-null-required.json",
                             "app-settings-wrong-type-nested.json", "app-settings-int64-overflow.json"}) {
        EXPECT_FALSE(decodeAppSettings(fixture(name))) << name;
    }
    // Empty text, valid JSON that is no object, an unclosed object, a record with a single field,
    // and a number beyond the range of a double. An exception would fail the test as well, so each
    // has to end in an empty optional.
    for (const char* text : {"", "null", "[]", "\"text\"", "{", "{\"layoutModeRawValue\": \"2x8\"}",
                             "{\"selectedInputID\": 1e400}"}) {
        EXPECT_FALSE(decodeAppSettings(std::string_view(text))) << text;
    }
}

// Every required field fails the record when it is missing, null or of another JSON kind, and
// so does every optional one of another kind.
TEST(AppSettings, EachFieldIsCheckedForPresenceAndKind) {
    const Json full = Json::parse(fixture("app-settings-full.json"));
    const std::vector<std::string> required = {"layoutModeRawValue", "showGlobalLog",    "displayModeRawValue",
                                               "globalFilters",      "guitarMode",       "channelVisibility",
                                               "channelLabels",      "autoStartMonitoring"};
    for (const auto& [key, value] : full.items()) {
        // The unknown key has no kind that could be wrong, so the last check of the loop would not
        // hold for it.
        if (key == "someKeyFromTheFuture") continue;
        const bool isRequired = std::find(required.begin(), required.end(), key) != required.end();
        // A fresh copy for each key, so that exactly one field is at fault.
        Json changed = full;
        changed.erase(key);
        EXPECT_EQ(appSettingsFromJson(changed).has_value(), !isRequired) << "without " << key;
        // The key was erased above; operator[] puts it back, now holding null.
        changed[key] = nullptr;
        EXPECT_EQ(appSettingsFromJson(changed).has_value(), !isRequired) << key << " null";
        // A value of another kind: a number stands in for texts, Booleans and objects, a text for numbers.
        changed[key] = value.is_number() ? Json("7") : Json(7);
        EXPECT_FALSE(appSettingsFromJson(changed)) << key << " of the wrong kind";
    }
}

TEST(AppSettings, IntegersAreStrict) {
    Json json = Json::parse(fixture("app-settings-full.json"));
    struct Case {
        Json value;
        // Empty means that the whole record is refused, not that the optional field is merely left
        // unset.
        std::optional<std::int64_t> decoded;
    };
    // A floating-point number counts when it is whole and no larger than 2^53, as 7.0 and 1e2 are.
    // 9007199254740992.0 is 2^53 itself and passes; the next double, 9007199254740994.0, does not,
    // since beyond 2^53 doubles skip integers and the written value may have been rounded. Plain
    // integers may use the full int64 range, and 9223372036854775808 is one past its end.
    for (const Case& c : std::initializer_list<Case>{
             {Json(-3), -3},
             {Json(7.0), 7},
             {Json::parse("1e2"), 100},
             {Json::parse("9007199254740992.0"), 9007199254740992},
             {Json::parse("9007199254740994.0"), {}},
             {Json(INT64_MAX), INT64_MAX},
             {Json(INT64_MIN), INT64_MIN},
             {Json(7.5), {}},
             {Json(true), {}},
             {Json("7"), {}},
             {Json::parse("9223372036854775808"), {}},
             {Json::parse("-9223372036854775809"), {}},
             {Json::parse("9.3e18"), {}},
             {Json::parse("1e300"), {}},
             {Json::parse("-0.0"), 0},
         }) {
        json["selectedInputID"] = c.value;
        const auto settings = appSettingsFromJson(json);
        EXPECT_EQ(settings.has_value(), c.decoded.has_value()) << c.value.dump();
        // A mismatch is already reported above, and an empty optional must not be dereferenced.
        if (settings && c.decoded) {
            EXPECT_EQ(settings->selectedInputID, c.decoded) << c.value.dump();
        }
    }
}

TEST(AppSettings, MapsAndNestedRecordsFailOnAnyBadEntry) {
    const Json full = Json::parse(fixture("app-settings-full.json"));
    for (const char* pointer : {"/channelVisibility/4", "/channelLabels/1", "/guitarMode/customStringLabels/11",
                                "/selectedInputIdentity/model", "/guitarMode/highestStringChannel"}) {
        Json changed = full;
        // An empty array is the wrong kind for each of these nodes. One bad value refuses the
        // whole record, whereas an odd channel key is only skipped.
        changed[Json::json_pointer(pointer)] = Json::array();
        EXPECT_FALSE(appSettingsFromJson(changed)) << pointer;
    }
    Json identityWithoutModel = full;
    // The identity may be absent altogether, but once present it has to be complete.
    identityWithoutModel["selectedInputIdentity"].erase("model");
    EXPECT_FALSE(appSettingsFromJson(identityWithoutModel)) << "a nested record fails the one that holds it";
}

TEST(AppSettings, InvalidUtf8InTextsIsWrittenAsReplacementCharacters) {
    AppSettings settings;
    // The byte FF never occurs in UTF-8, and the JSON library's dump throws on it by default, so
    // the encoder has to ask for replacement.
    settings.channelLabels = {{"1", "Bad \xFF byte"}};
    const auto decoded = decodeAppSettings(encodeAppSettings(settings));
    ASSERT_TRUE(decoded);
    // EF BF BD is U+FFFD in UTF-8. Such a text therefore does not survive a round trip unchanged,
    // but the rest of it does.
    EXPECT_EQ(decoded->channelLabels.at("1"), "Bad \xEF\xBF\xBD byte");
}

} // namespace
} // namespace torvane
