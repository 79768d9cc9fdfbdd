/*
 * Finds font files compiled into the program. A lookup joins name and type into a file name, scans
 * the resource table for it and returns a view of the bytes, or nothing when no entry matches; one
 * shared instance serves callers.
 */
#include <string>

#include "TorvaneFontData.h"
#include "ui/FontResources.h"

namespace torvane {
namespace {

class EmbeddedFontResources final : public FontResources {
public:
    std::optional<std::span<const std::uint8_t>> find(std::string_view name,
                                                      std::string_view type) const override {
        const std::string fileName = std::string(name) + "." + std::string(type);
        for (int i = 0; i < TorvaneFontData::namedResourceListSize; ++i) {
            const char* resource = TorvaneFontData::namedResourceList[i];
            // The table lists resource identifiers, so the comparison goes through each one's
            // original file name: "A" and "ttf" match only "A.ttf", case included.
            if (fileName != TorvaneFontData::getNamedResourceOriginalFilename(resource)) {
                continue;
            }
            int size = 0;
            const char* data = TorvaneFontData::getNamedResource(resource, size);
            if (data == nullptr) {
                return std::nullopt;
            }
            return std::span(reinterpret_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size));
        }
        return std::nullopt;
    }
};

} // namespace

const FontResources& embeddedFontResources() {
    static const EmbeddedFontResources resources;
    return resources;
}

} // namespace torvane
