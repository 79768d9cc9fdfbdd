/*
 * Sorts setups in place with a stable sort; the collator is fetched once per call and shared by
 * all the comparisons.
 */
#include "app/persistence/TorvaneSetup.h"

#include <algorithm>

#include "platform/text/CaseInsensitiveCollator.h"

namespace torvane {

void TorvaneSetup::sortedByName(std::vector<TorvaneSetup>& setups) {
    const CaseInsensitiveCollator& collator = CaseInsensitiveCollator::forProcessLocale();
    std::stable_sort(setups.begin(), setups.end(), [&](const TorvaneSetup& a, const TorvaneSetup& b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

} // namespace torvane
