#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace torvane {

// Where the running deliverable keeps its font files.
class FontResources {
public:
    virtual ~FontResources() = default;

    // The bytes of the resource with this base name and type ("Inter-Regular", "otf"), or nothing
    // when there is none. The bytes live as long as the resources object.
    virtual std::optional<std::span<const std::uint8_t>> find(std::string_view name,
                                                              std::string_view type) const = 0;
};

// The fonts compiled into this binary.
const FontResources& embeddedFontResources();

} // namespace torvane
