/*
 * Orders UTF-8 texts without regard to letter case, through an ICU collator when one could be made
 * and by case-folded code points otherwise. The constructor settles which: it stores a collator
 * only after ICU has created it, and a null collator_ sends compare() to the fallback. The shared
 * instance reads its locale from the environment on first use, so later changes to those variables
 * do not affect it.
 */
#include "platform/text/CaseInsensitiveCollator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <unicode/coll.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace torvane {
namespace {

std::weak_ordering toOrdering(int comparison) {
    if (comparison < 0) return std::weak_ordering::less;
    if (comparison > 0) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
}

icu::StringPiece piece(std::string_view text) {
    // ICU takes 32-bit lengths, so of a text longer than INT32_MAX bytes only that many are
    // compared.
    return {text.data(), static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX))};
}

// The POSIX locale name that governs collation ("de_DE.UTF-8@euro"), as an ICU identifier;
// empty for the root collation.
std::string processCollationLocaleID() {
    const char* name = nullptr;
    // The first variable that is set and not empty wins: an empty LC_ALL with LANG=sv_SE.UTF-8
    // gives "sv_SE".
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    std::string id = name != nullptr ? name : "";
    // Cutting comes before the check for the C locale, so "C.UTF-8" is recognised as "C" too. A
    // name with neither mark stays whole.
    id = id.substr(0, id.find_first_of(".@"));
    // The C locale names no language; its byte order would put every capital before "a".
    if (id == "C" || id == "POSIX") return "";
    return id;
}

} // namespace

CaseInsensitiveCollator::CaseInsensitiveCollator(const char* localeID) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(localeID), status));
    if (U_FAILURE(status) || collator == nullptr) return;
    // Secondary strength: base letters and accents count, letter case does not.
    collator->setStrength(icu::Collator::SECONDARY);
    collator_ = std::move(collator);
}

CaseInsensitiveCollator CaseInsensitiveCollator::codePointOrder() { return CaseInsensitiveCollator(); }

const CaseInsensitiveCollator& CaseInsensitiveCollator::forProcessLocale() {
    static const CaseInsensitiveCollator shared(processCollationLocaleID().c_str());
    return shared;
}

CaseInsensitiveCollator::~CaseInsensitiveCollator() = default;
CaseInsensitiveCollator::CaseInsensitiveCollator(CaseInsensitiveCollator&&) noexcept = default;
CaseInsensitiveCollator& CaseInsensitiveCollator::operator=(CaseInsensitiveCollator&&) noexcept = default;

std::weak_ordering CaseInsensitiveCollator::compare(std::string_view a, std::string_view b) const {
    if (collator_ != nullptr) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result = collator_->compareUTF8(piece(a), piece(b), status);
        // A comparison that fails in ICU falls through to code points for this call only.
        if (U_SUCCESS(status)) return toOrdering(result);
    }
    const icu::UnicodeString left = icu::UnicodeString::fromUTF8(piece(a));
    const icu::UnicodeString right = icu::UnicodeString::fromUTF8(piece(b));
    // Plain UTF-16 order would put U+1F600, stored as D83D DE00, before U+FF21; code point order
    // puts it after.
    return toOrdering(left.caseCompare(right, U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER));
}

} // namespace torvane
