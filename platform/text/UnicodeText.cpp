/*
 * Trims, counts, cuts and lowercases UTF-8 text with ICU. Counting and cutting share one walk that
 * hands the byte offset of each character's end to a callback, which returns false to stop it. The
 * walk uses an iterator kept per thread, so a callback must not start another walk: that would
 * switch the outer one to other text. Trimming instead reads code points inward from both ends.
 */
#include "platform/text/UnicodeText.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace torvane {
namespace {

std::int32_t lengthOf(std::string_view text) {
    // ICU indexes with 32-bit integers; nothing a user types comes near that.
    return static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
}

// A character-boundary iterator per thread: creating one is costly and using one is not
// thread-safe. Null when ICU cannot make one.
icu::BreakIterator* characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

// Calls `boundary(offset)` for every character boundary after the start, in order, until it
// returns false. Falls back to code-point boundaries if ICU cannot segment the text.
template <typename Visit>
void forEachCharacterEnd(std::string_view text, Visit boundary) {
    const std::int32_t length = lengthOf(text);
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data(), length, &status);
    icu::BreakIterator* iterator = characterBreaks();
    if (U_SUCCESS(status) && iterator != nullptr) {
        // The iterator outlives this call while the text may not, so every walk sets its own text
        // before moving.
        iterator->setText(&utext, status);
        if (U_SUCCESS(status)) {
            // Starting with next() skips the boundary at 0. For "e", U+0301 and "x" the offsets
            // are 3 and 4; an empty text gives none.
            for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
                if (!boundary(static_cast<std::size_t>(end))) break;
            }
            utext_close(&utext);
            return;
        }
    }
    utext_close(&utext);
    std::int32_t offset = 0;
    while (offset < length) {
        UChar32 ignored;
        // Moves on by at least one byte even over malformed input, so the loop ends. Here "e" with
        // U+0301 counts as two.
        U8_NEXT(text.data(), offset, length, ignored);
        if (!boundary(static_cast<std::size_t>(offset))) break;
    }
}

} // namespace

std::string trimmingWhitespaceAndNewlines(std::string_view text) {
    const std::int32_t length = lengthOf(text);
    const char* bytes = text.data();
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // A negative c marks malformed UTF-8, which ends the trimming and is kept.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        start = next;
    }
    std::int32_t end = length;
    // Bounded by start, so a text of white space alone comes out empty. For " a " start is 1 and
    // end is 2.
    while (end > start) {
        std::int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    forEachCharacterEnd(text, [&](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string prefixCharacters(std::string_view text, std::size_t count) {
    // Without this, the first callback would already cut after one character.
    if (count == 0) return {};
    std::size_t taken = 0;
    // Stays at the full size when the text has fewer than count characters. With "abc" and a count
    // of 2, the second end sets it to 2.
    std::size_t cut = text.size();
    forEachCharacterEnd(text, [&](std::size_t end) {
        if (++taken < count) return true;
        cut = end;
        return false;
    });
    return std::string(text.substr(0, cut));
}

std::string lowercased(std::string_view text) {
    // Malformed bytes become U+FFFD in this conversion, so they do not survive lowercasing.
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), lengthOf(text)));
    unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

} // namespace torvane
