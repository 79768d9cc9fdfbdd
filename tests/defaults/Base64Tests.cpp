/*
 * Checks that Base64 text and bytes convert both ways and that decoding refuses malformed text.
 */
#include <gtest/gtest.h>

#include "platform/defaults/Base64.h"

namespace torvane {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The last entry passes its length because a zero byte would otherwise end the string at once.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\0\xFF\x10", 3), "AP8Q"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64Encode(bytes), text);
        EXPECT_EQ(base64Decode(text), bytes) << text;
    }
}

TEST(Base64, RejectsMalformedText) {
    // "Zh==" and "Zm9=" have the right length and padding, but leave nonzero bits after the last
    // whole byte.
    for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "Zh==", "Zm9=", "=Zg="}) {
        EXPECT_FALSE(base64Decode(text)) << text;
    }
}

} // namespace
} // namespace torvane
