/*
 * Formats a Unix time in ICU's short time style, or gives an empty string when no formatter can be
 * made.
 */
#include "platform/text/LocalTimeText.h"

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace torvane {

std::string shortLocalTime(double unixSeconds) {
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort));
    if (!format) return {};
    icu::UnicodeString text;
    // ICU counts in milliseconds: 1.5 s becomes 1500.0.
    format->format(unixSeconds * 1000.0, text);
    std::string utf8;
    return text.toUTF8String(utf8);
}

} // namespace torvane
