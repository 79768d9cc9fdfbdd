#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace torvane {

// The bytes of one MIDI message, a value. Channel, real-time and system-common messages are kept
// inline (no heap allocation); longer ones (system exclusive) live in an immutable shared buffer, so
// copying an event never copies a large message.
class MIDIBytes {
public:
    static constexpr std::size_t inlineCapacity = 14;

    MIDIBytes() = default;
    MIDIBytes(std::initializer_list<std::uint8_t> bytes) : MIDIBytes(std::span(bytes.begin(), bytes.size())) {}
    explicit MIDIBytes(std::span<const std::uint8_t> bytes) {
        if (bytes.size() <= inlineCapacity) {
            std::copy(bytes.begin(), bytes.end(), inline_.begin());
            inlineSize_ = static_cast<std::uint8_t>(bytes.size());
        } else {
            heap_ = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        }
    }
    explicit MIDIBytes(std::vector<std::uint8_t>&& bytes) {
        if (bytes.size() <= inlineCapacity) {
            *this = MIDIBytes(std::span<const std::uint8_t>(bytes));
        } else {
            heap_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        }
    }

    const std::uint8_t* data() const { return heap_ ? heap_->data() : inline_.data(); }
    std::size_t size() const { return heap_ ? heap_->size() : inlineSize_; }
    bool empty() const { return size() == 0; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size(); }
    std::uint8_t operator[](std::size_t i) const { return data()[i]; }
    std::span<const std::uint8_t> span() const { return {data(), size()}; }
    std::vector<std::uint8_t> vector() const { return {begin(), end()}; }

    friend bool operator==(const MIDIBytes& a, const MIDIBytes& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> heap_;
    std::array<std::uint8_t, inlineCapacity> inline_{};
    std::uint8_t inlineSize_ = 0;
};

} // namespace torvane
