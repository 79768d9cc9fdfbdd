/*
 * Drives the settings and setup decoders with generated input from three sources: trees built from
 * nothing, full fixtures with some nodes changed, and fixture text with damaged bytes. RandomJson
 * produces the input. The two check functions decode a tree and, when it is accepted, write it,
 * read it again and run conversions that interpret the stored keys. Nesting far deeper than the
 * generator reaches has a test of its own.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/persistence/AppSettingsJson.h"
#include "app/persistence/TorvaneSetupJson.h"
#include "Fixtures.h"

// Random and mutated input for the two record decoders. They must never throw, and whatever
// they accept must write and read back to the same record.
namespace torvane {
namespace {

using json_fields::Json;

// Field names mixed with channel keys, so that random objects hit known fields instead of holding
// only unknown ones. "+5" and "05" name the same channel, and "17" is out of range.
const char* const keyNames[] = {
    "selectedInputID", "selectedInputName", "selectedInputIdentity", "layoutModeRawValue", "channelOrderRawValue",
    "showChannelNumbersRawValue", "showGlobalLog", "showChannelEventListsRawValue", "displayModeRawValue",
    "globalFilters", "guitarMode", "channelVisibility", "channelLabels", "autoStartMonitoring", "notes",
    "controlChange", "pitchBend", "pressure", "programChange", "realtime", "sysex", "isEnabled",
    "reverseStringOrder", "highestStringChannel", "customStringLabels", "id", "name", "isBuiltIn", "createdAt",
    "midiInput", "clockSource", "panicDestination", "channelSettings", "globalSettings", "uniqueID", "displayName",
    "identity", "visibleChannels", "showChannelNumbers", "watchedCCNumbers", "pitchBendDisplayRangeRawValue",
    "advancedPitchBendMeterScalingEnabledRawValue", "pitchBendMeterDisplayRangeRawValue", "1", "+5", "05", "17"};

class RandomJson {
public:
    // The seed decides every later draw, so a failing case can be repeated from its seed with the
    // same standard library.
    explicit RandomJson(std::uint64_t seed) : random_(seed) {}

    // Up to depth 4 pick(8) can choose an array (6) or an object (7); below that pick(6) leaves
    // only the leaf cases 0 to 5. That ends the recursion, with leaves at depth 5 at most.
    Json value(int depth) {
        switch (pick(depth > 4 ? 6 : 8)) {
        case 0: return nullptr;
        case 1: return pick(2) == 1;
        case 2: return integer();
        // The range reaches past both ends of int64, about 9.22e18, so some values fit no integer
        // field.
        case 3: return std::uniform_real_distribution<double>(-1e19, 1e19)(random_);
        case 4: return text();
        case 5: return "6F9619FF-8B86-D011-B42D-00C04FC964FF";
        case 6: {
            Json array = Json::array();
            for (int i = pick(5); i > 0; --i) array.push_back(value(depth + 1));
            return array;
        }
        default: {
            Json object = Json::object();
            // A key drawn twice is overwritten, so the object may hold fewer entries than were
            // drawn.
            for (int i = pick(8); i > 0; --i) object[keyNames[pick(std::size(keyNames))]] = value(depth + 1);
            return object;
        }
        }
    }

    // Changes one node somewhere in the tree.
    void mutate(Json& json) {
        Json* node = &json;
        // Goes one level deeper two times out of three and otherwise stops, possibly at the root.
        // The test for empty containers has to come before pick(node->size()), which needs at
        // least one choice.
        while ((node->is_object() || node->is_array()) && !node->empty() && pick(3) != 0) {
            auto child = node->begin();
            std::advance(child, pick(node->size()));
            node = &*child;
        }
        // Half the stops at a non-empty object remove a key, which tests absence; the others
        // replace the whole node.
        if (node->is_object() && !node->empty() && pick(2) == 0) {
            auto victim = node->begin();
            std::advance(victim, pick(node->size()));
            node->erase(victim.key());
        } else {
            *node = value(3);
        }
    }

    // Flips, inserts or removes a few bytes of the text.
    std::string mangle(std::string text) {
        // One to four edits. It ends early once the text is empty, because pick(0) has no valid
        // result.
        for (int i = pick(4) + 1; i > 0 && !text.empty(); --i) {
            const std::size_t at = pick(text.size());
            switch (pick(3)) {
            case 0: text[at] = static_cast<char>(pick(256)); break;
            // The literal holds 12 characters that mean something in JSON, and pick(12) has to
            // match that count.
            case 1: text.insert(at, 1, "{}[]\",:0-e.\\"[pick(12)]); break;
            // Removes one to eight bytes; std::string::erase stops at the end of the text by
            // itself.
            default: text.erase(at, pick(8) + 1); break;
            }
        }
        return text;
    }

    // The count must be at least 1: with 0 the upper bound wraps to the largest size_t and the
    // index lands far outside.
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

private:
    Json integer() {
        // 16 and 17 straddle the last channel, and the int64 limits show up faulty arithmetic.
        static const std::int64_t edges[] = {0, 1, -1, 16, 17, 127, 128, INT64_MAX, INT64_MIN, -3, -2};
        if (pick(2) == 0) return edges[pick(std::size(edges))];
        // This is 2^64 - 1, which only an unsigned 64-bit integer can hold. About one integer in
        // eight takes this path.
        if (pick(4) == 0) return Json::parse("18446744073709551615");
        return static_cast<std::int64_t>(random_());
    }
    std::string text() {
        static const char* const texts[] = {"", "2x8", "Vertical", "Hex", "noBends", "semitones2", "descending",
                                            "\u00D7", "\xF0\x9F\x8E\xB8", "5", "+5"};
        return texts[pick(std::size(texts))];
    }

    // Each draw advances this state, so an added or moved pick changes everything generated after
    // it, including the accepted counts tested below.
    std::mt19937_64 random_;
};

// ASSERT_NO_THROW needs a function returning void and leaves only this one, so the caller's loop
// goes on after a failure.
void checkAppSettings(const Json& json) {
    std::optional<AppSettings> decoded;
    ASSERT_NO_THROW(decoded = appSettingsFromJson(json)) << json.dump();
    if (decoded) {
        EXPECT_EQ(decodeAppSettings(encodeAppSettings(*decoded)), decoded) << json.dump();
        (void)decoded->channelFilters();
        (void)decoded->channelLabelsByNumber();
        (void)GuitarModeSettings::fromPersisted(decoded->guitarMode);
    }
}

void checkSetup(const Json& json) {
    std::optional<TorvaneSetup> decoded;
    ASSERT_NO_THROW(decoded = setupFromJson(json)) << json.dump();
    if (decoded) {
        // Writing a setup gives an optional, unlike writing settings. Whatever was decoded has to
        // be writable.
        const auto written = toJson(*decoded);
        ASSERT_TRUE(written);
        EXPECT_EQ(setupFromJson(*written), decoded) << json.dump();
        (void)decoded->channelSettings.labelsByChannel();
    }
}

TEST(RecordFuzz, RandomDocumentsNeverThrow) {
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        RandomJson random(seed);
        const Json json = random.value(0);
        checkAppSettings(json);
        checkSetup(json);
        // decodeSetups takes the text of a list, so the single record is wrapped in an array.
        ASSERT_NO_THROW((void)decodeSetups(Json::array({json}).dump()));
    }
}

TEST(RecordFuzz, MutatedFixturesNeverThrowAndRoundTripWhenAccepted) {
    const Json appSettings = Json::parse(testing::fixture("app-settings-full.json"));
    const Json setup = Json::parse(testing::fixture("setup-full.json"));
    int acceptedSettings = 0;
    int acceptedSetups = 0;
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        RandomJson random(seed);
        Json changedSettings = appSettings;
        Json changedSetup = setup;
        // pick(3) gives 0 to 2 and the loop includes 0, so each record gets one to three
        // mutations.
        for (int i = static_cast<int>(random.pick(3)); i >= 0; --i) {
            random.mutate(changedSettings);
            random.mutate(changedSetup);
        }
        checkAppSettings(changedSettings);
        checkSetup(changedSetup);
        acceptedSettings += appSettingsFromJson(changedSettings).has_value();
        acceptedSetups += setupFromJson(changedSetup).has_value();
    }
    // Both outcomes are exercised: some mutations land in unknown keys or optional fields.
    EXPECT_GT(acceptedSettings, 100);
    // If nearly everything were refused, the round trips above would hardly run; the upper bounds
    // below demand more than 100 refusals among the 3000 seeds as well.
    EXPECT_GT(acceptedSetups, 100);
    EXPECT_LT(acceptedSettings, 2900);
    EXPECT_LT(acceptedSetups, 2900);
}

TEST(RecordFuzz, MangledTextNeverThrows) {
    const std::string settingsText = testing::fixture("app-settings-full.json");
    const std::string setupsText = "[" + testing::fixture("setup-full.json") + "]";
    for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
        RandomJson random(seed);
        const std::string mangledSettings = random.mangle(settingsText);
        const std::string mangledSetups = random.mangle(setupsText);
        std::optional<AppSettings> settings;
        ASSERT_NO_THROW(settings = decodeAppSettings(std::string_view(mangledSettings)));
        if (settings) {
            EXPECT_EQ(decodeAppSettings(encodeAppSettings(*settings)), settings);
        }
        ASSERT_NO_THROW((void)decodeSetups(mangledSetups));
    }
}

TEST(RecordFuzz, DeeplyNestedInputIsRefusedWithoutExhaustingTheStack) {
    // The brackets balance, so this is well-formed JSON and the depth alone is extreme. A reader
    // that recursed once per level would need 200,000 stack frames.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    EXPECT_FALSE(decodeAppSettings(std::string_view(deep)));
    EXPECT_FALSE(decodeSetups(deep));
    // Here the same nesting sits under a known key, so it is met inside an object and not at the
    // start of the text.
    const std::string deepInField = "{\"layoutModeRawValue\": " + deep + "}";
    EXPECT_FALSE(decodeAppSettings(std::string_view(deepInField)));
}

} // namespace
} // namespace torvane
