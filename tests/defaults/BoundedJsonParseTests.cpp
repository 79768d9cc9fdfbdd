/*
 * Checks that parseBoundedJson returns a discarded value for invalid JSON and for nesting past a
 * limit, which is 128 levels unless the caller passes another. Accepted text must parse in full,
 * into both the sorted and the ordered JSON type.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/defaults/BoundedJsonParse.h"

namespace torvane {
namespace {

// Alternates arrays and objects so that both count towards the depth: nested(3) is [{"k":[1]}].
// The closers run backwards to match their openers.
std::string nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += (i % 2 == 0) ? "[" : "{\"k\":";
    text += inner;
    for (int i = depth - 1; i >= 0; --i) text += (i % 2 == 0) ? "]" : "}";
    return text;
}

TEST(BoundedJsonParse, RefusesDocumentsNestedPastTheLimitAndWhatIsNotJson) {
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {nested(128), true},
        {nested(129), false},
        {"[" + nested(127) + "," + nested(127) + "]", true},
        {"[" + nested(127) + "," + nested(128) + "]", false},
        {nested(4, "\"x\"") + " ", true},
        {nested(4) + " x", false},  // trailing text
        {"{\"a\":", false},
        {"", false},
    };
    // Depth is that of the deepest branch, not a sum over siblings: an array around two
    // nested(127) values reaches 128 and passes, while one nested(128) inside it reaches 129.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(!parseBoundedJson<nlohmann::json>(c.text).is_discarded(), c.accepted);
        EXPECT_EQ(!parseBoundedJson<nlohmann::ordered_json>(c.text).is_discarded(), c.accepted);
    }
    EXPECT_EQ(parseBoundedJson<nlohmann::json>(nested(3)), nlohmann::json::parse(nested(3)));
    // The same text passes with the default limit, so the limit of 2 is what refuses its three
    // levels.
    EXPECT_TRUE(parseBoundedJson<nlohmann::json>(nested(3), 2).is_discarded());
}

// Many object-valued members: the depth check must not walk the siblings again at each one
// (a quadratic check took seconds at this size; a linear one takes milliseconds).
TEST(BoundedJsonParse, AWideDocumentParsesWhole) {
    std::string text = "{";
    for (int i = 0; i < 40'000; ++i) text += (i ? ",\"" : "\"") + std::to_string(i) + "\":{\"a\":[1]}";
    text += "}";
    const auto json = parseBoundedJson<nlohmann::ordered_json>(text);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json.size(), 40'000u);
    EXPECT_EQ(json.begin().key(), "0");
}

} // namespace
} // namespace torvane
