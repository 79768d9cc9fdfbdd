/*
 * Checks the collator by comparing pairs directly and by sorting short lists through a helper. The
 * cases run under named locales, the code-point fallback and the collator of the process, and end
 * with empty, malformed and unknown-locale input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/CaseInsensitiveCollator.h"

namespace torvane {
namespace {

// The sort is stable, so names that compare as equivalent keep their input order and the expected
// lists are definite: "apple" stands before "APPLE" in the result because it does in the input.
std::vector<std::string> sorted(std::vector<std::string> names, const CaseInsensitiveCollator& collator) {
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return collator.compare(a, b) < 0; });
    return names;
}

TEST(CaseInsensitiveCollator, IgnoresCaseButNotAccents) {
    const CaseInsensitiveCollator collator("en_US");
    // Stops the test here when no locale rules are in use, as the expectations below are about
    // those rules.
    ASSERT_TRUE(collator.isLocaleAware());
    EXPECT_EQ(collator.compare("apple", "APPLE"), std::weak_ordering::equivalent);
    EXPECT_EQ(collator.compare("apple", "Banana"), std::weak_ordering::less);
    EXPECT_EQ(collator.compare("zebra", "Apple"), std::weak_ordering::greater);
    // Asks just for a difference, so either order of the two words passes.
    EXPECT_NE(collator.compare("cote", "c\u00F4te"), std::weak_ordering::equivalent);
    EXPECT_EQ(sorted({"apple", "Banana", "APPLE", "cherry", "Bass"}, collator),
              (std::vector<std::string>{"apple", "APPLE", "Banana", "Bass", "cherry"}));
}

TEST(CaseInsensitiveCollator, FollowsTheLanguageOfItsLocale) {
    // Swedish sorts a-umlaut after z; German sorts it with a.
    EXPECT_EQ(CaseInsensitiveCollator("sv_SE").compare("\u00E4ra", "zon"), std::weak_ordering::greater);
    EXPECT_EQ(CaseInsensitiveCollator("de_DE").compare("\u00E4ra", "zon"), std::weak_ordering::less);
}

TEST(CaseInsensitiveCollator, CodePointFallbackFoldsCase) {
    const CaseInsensitiveCollator fallback = CaseInsensitiveCollator::codePointOrder();
    EXPECT_FALSE(fallback.isLocaleAware());
    EXPECT_EQ(fallback.compare("apple", "APPLE"), std::weak_ordering::equivalent);
    // With case folded, U+00C4 still has a higher code point than the ASCII letters, so that name
    // comes last.
    EXPECT_EQ(sorted({"banana", "Apple", "\u00C4pfel", "cherry"}, fallback),
              (std::vector<std::string>{"Apple", "banana", "cherry", "\u00C4pfel"}));
}

TEST(CaseInsensitiveCollator, ProcessCollatorAndOddInputNeverFail) {
    const CaseInsensitiveCollator& collator = CaseInsensitiveCollator::forProcessLocale();
    // The same address twice: repeated calls hand out one shared object.
    EXPECT_EQ(&collator, &CaseInsensitiveCollator::forProcessLocale());
    EXPECT_EQ(collator.compare("Mixed", "mIXED"), std::weak_ordering::equivalent);
    EXPECT_EQ(collator.compare("", ""), std::weak_ordering::equivalent);
    EXPECT_EQ(collator.compare("", "a"), std::weak_ordering::less);
    (void)collator.compare("\xFF\xFE", "abc");  // invalid UTF-8 compares without failing
    (void)CaseInsensitiveCollator("no_SUCH_locale_at_all").compare("a", "B");
}

} // namespace
} // namespace torvane
