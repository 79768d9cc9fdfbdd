#include <gtest/gtest.h>

#include "platform/text/UnicodeText.h"

namespace torvane {
namespace {

TEST(UnicodeText, TrimsUnicodeWhiteSpaceAndLineBreaksAtBothEnds) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"  Bass  ", "Bass"},
             {"\t\r\n Lead\n", "Lead"},
             {"\u00A0\u2003Keys\u3000\u2028", "Keys"},  // no-break, em and ideographic spaces, line separator
             {"\u0085Pad\u2029", "Pad"},                // next line, paragraph separator
             {"In  side", "In  side"},
             {" \n\t ", ""},
             {"", ""},
             {"\u200BZero\u200B", "\u200BZero\u200B"},  // a zero-width space is not white space
         }) {
        EXPECT_EQ(trimmingWhitespaceAndNewlines(c.in), c.out) << c.in;
    }
}

TEST(UnicodeText, TrimmingKeepsInvalidBytes) {
    EXPECT_EQ(trimmingWhitespaceAndNewlines(" \xFF a \xC3 "), "\xFF a \xC3");
}

TEST(UnicodeText, CountsAndCutsWholeCharactersAsTheUserSeesThem) {
    const std::string eAcute = "e\u0301";                                      // e + combining acute
    const std::string flag = "\U0001F1E9\U0001F1EA";                           // regional indicators D E
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";   // ZWJ sequence
    const std::string thumb = "\U0001F44D\U0001F3FD";                          // emoji + skin tone
    const std::string text = eAcute + flag + family + "\r\n" + thumb + "x";

    EXPECT_EQ(characterCount(text), 6u);
    EXPECT_EQ(prefixCharacters(text, 0), "");
    EXPECT_EQ(prefixCharacters(text, 1), eAcute);
    EXPECT_EQ(prefixCharacters(text, 3), eAcute + flag + family);
    EXPECT_EQ(prefixCharacters(text, 4), eAcute + flag + family + "\r\n");
    EXPECT_EQ(prefixCharacters(text, 6), text);
    EXPECT_EQ(prefixCharacters(text, 60), text);
    EXPECT_EQ(characterCount(""), 0u);
}

TEST(UnicodeText, CutsLongNamesToTheirFirstCharacters) {
    const std::string name(60, 'a');
    EXPECT_EQ(prefixCharacters(name, 48), std::string(48, 'a'));
    EXPECT_EQ(characterCount(prefixCharacters(name + "\u00E4\u0308", 61)), 61u);
}

TEST(UnicodeText, LowerCasesTheSameInEveryLocale) {
    EXPECT_EQ(lowercased("My SETUP"), "my setup");
    EXPECT_EQ(lowercased("\u00C4RGER"), "\u00E4rger");
    // Dotted capital I keeps its dot as a combining mark, as the root mapping says.
    EXPECT_EQ(lowercased("\u0130"), "i\u0307");
    EXPECT_EQ(lowercased("I"), "i");
    EXPECT_EQ(lowercased("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2");  // final sigma
}

} // namespace
} // namespace torvane
