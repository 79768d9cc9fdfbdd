/*
 * Checks random generation, printing and parsing of an identifier kept as two 64-bit halves.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/time/Uuid.h"

namespace torvane {
namespace {

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 10'000; ++i) {
        const Uuid id = Uuid::random();
        // The version is the four bits above the lowest twelve of the high half.
        EXPECT_EQ((id.high() >> 12) & 0xF, 4u);
        // The variant is the top two bits of the low half, binary 10, which reads as 2.
        EXPECT_EQ(id.low() >> 62, 2u);
        EXPECT_TRUE(seen.insert(id).second);
    }
}

TEST(Uuid, TextIsUpperCaseCanonicalAndReadsEitherCase) {
    const Uuid id(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull);
    EXPECT_EQ(id.text(), "01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(Uuid::parse("01234567-89ab-cdef-fedc-ba9876543210"), id);
    EXPECT_EQ(Uuid::parse(id.text()), id);
}

TEST(Uuid, MalformedTextIsRejected) {
    // In turn: empty, one digit short, a wrong separator, the right length with misplaced hyphens,
    // and a non-hexadecimal digit.
    for (const char* text : {"", "01234567-89AB-CDEF-FEDC-BA987654321", "01234567-89AB-CDEF-FEDC_BA9876543210",
                             "0123456789AB-CDEF-FEDC-BA9876543210-", "G1234567-89AB-CDEF-FEDC-BA9876543210"}) {
        EXPECT_FALSE(Uuid::parse(text).has_value()) << text;
    }
}

} // namespace
} // namespace torvane
