#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers for UTF-8 strings typed by the user. Bytes that are not valid UTF-8 are kept
// as they are by the trimming and cutting functions; they never count as white space.
namespace torvane {

// The text without Unicode white space and line breaks (the White_Space property: blanks,
// tabs, line and paragraph separators, no-break spaces...) at either end.
std::string trimmingWhitespaceAndNewlines(std::string_view text);

// The number of characters as the user sees them (extended grapheme clusters): a letter with
// its combining marks, an emoji sequence or a CR LF pair counts as one.
std::size_t characterCount(std::string_view text);

// The first `count` characters (grapheme clusters) of the text, never splitting one.
std::string prefixCharacters(std::string_view text, std::size_t count);

// Lower case by the Unicode default mapping, the same in every locale ("I" becomes "i" even
// where the user's language would say otherwise).
std::string lowercased(std::string_view text);

} // namespace torvane
