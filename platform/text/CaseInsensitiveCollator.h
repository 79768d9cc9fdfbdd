#pragma once

#include <compare>
#include <memory>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace torvane {

// Compares texts as the user's language sorts them, ignoring letter case but not accents
// ("apple" == "APPLE" < "Banana"). Where no collation can be made for the locale, texts are
// compared by their case-folded code points instead (a locale without data of its own is
// sorted by the root collation). Comparing never throws; `compare` may be
// called from several threads at once.
class CaseInsensitiveCollator {
public:
    // The collator for the process's locale (from LC_ALL / LC_COLLATE / LANG; the root
    // collation for the C locale), made once.
    static const CaseInsensitiveCollator& forProcessLocale();

    // A collator for a locale identifier such as "de_DE" or "sv".
    explicit CaseInsensitiveCollator(const char* localeID);

    // Case-folded code-point order without any collation.
    static CaseInsensitiveCollator codePointOrder();

    ~CaseInsensitiveCollator();
    CaseInsensitiveCollator(CaseInsensitiveCollator&&) noexcept;
    CaseInsensitiveCollator& operator=(CaseInsensitiveCollator&&) noexcept;

    std::weak_ordering compare(std::string_view a, std::string_view b) const;

    // False when this collator compares by folded code points.
    bool isLocaleAware() const { return collator_ != nullptr; }

private:
    CaseInsensitiveCollator() = default;
    std::unique_ptr<const icu::Collator> collator_;
};

} // namespace torvane
