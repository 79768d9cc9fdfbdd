#pragma once

#include <cstdint>
#include <optional>

namespace torvane {

// What the engine monitors: one source (by unique id), nothing, every source, or its own virtual
// destination. Views and stored records exchange it as a plain identifier: -1 none, -2 all,
// -3 the virtual destination, anything else a source.
class InputSelection {
public:
    enum class Kind : std::uint8_t { endpoint, none, all, virtualDestination };

    static constexpr std::int32_t noneID = -1;
    static constexpr std::int32_t allID = -2;
    static constexpr std::int32_t virtualDestinationID = -3;

    constexpr InputSelection() = default;

    static constexpr InputSelection none() { return InputSelection(Kind::none, noneID); }
    static constexpr InputSelection all() { return InputSelection(Kind::all, allID); }
    static constexpr InputSelection virtualDestination() {
        return InputSelection(Kind::virtualDestination, virtualDestinationID);
    }

    // Absent or -1 gives none, -2 all, -3 the virtual destination, any other value that source.
    static constexpr InputSelection fromIdentifier(std::optional<std::int32_t> identifier) {
        if (!identifier || *identifier == noneID) return none();
        if (*identifier == allID) return all();
        if (*identifier == virtualDestinationID) return virtualDestination();
        return InputSelection(Kind::endpoint, *identifier);
    }
    // A stored identifier; one outside the 32-bit range names no source that can exist, so it
    // reads as none.
    static constexpr InputSelection fromStoredIdentifier(std::optional<std::int64_t> identifier) {
        if (!identifier || *identifier < INT32_MIN || *identifier > INT32_MAX) return none();
        return fromIdentifier(static_cast<std::int32_t>(*identifier));
    }

    constexpr Kind kind() const { return kind_; }
    constexpr std::int32_t identifier() const { return identifier_; }
    constexpr bool isEndpoint() const { return kind_ == Kind::endpoint; }
    constexpr bool isNone() const { return kind_ == Kind::none; }
    constexpr bool isAll() const { return kind_ == Kind::all; }
    constexpr bool isVirtualDestination() const { return kind_ == Kind::virtualDestination; }

    constexpr bool operator==(const InputSelection&) const = default;

private:
    constexpr InputSelection(Kind kind, std::int32_t identifier) : kind_(kind), identifier_(identifier) {}

    Kind kind_ = Kind::none;
    std::int32_t identifier_ = noneID;
};

// True for the identifiers of none, all and the virtual destination.
constexpr bool isSpecialInputIdentifier(std::int64_t identifier) {
    return identifier == InputSelection::noneID || identifier == InputSelection::allID ||
           identifier == InputSelection::virtualDestinationID;
}

} // namespace torvane
