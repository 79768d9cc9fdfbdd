// libFuzzer entry for the two record decoders: they must never crash or throw, and a record
// they accept must read back equal after writing it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/persistence/AppSettingsJson.h"
#include "app/persistence/TorvaneSetupJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvane;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto settings = decodeAppSettings(text)) {
        if (decodeAppSettings(encodeAppSettings(*settings)) != settings) std::abort();
        (void)settings->channelFilters();
        (void)settings->channelLabelsByNumber();
    }
    if (const auto setups = decodeSetups(text)) {
        const auto written = encodeSetups(*setups);
        if (!written || decodeSetups(*written) != setups) std::abort();
    }
    return 0;
}
