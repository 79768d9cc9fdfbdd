#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace torvane {

// The bytes of one MIDI message, a value of 16 bytes. Messages of up to 15 bytes (every channel,
// real-time and system-common message) are kept inline, with no heap allocation; longer ones
// (system exclusive) live in one immutable reference-counted buffer, so copying an event never
// copies a large message.
class MIDIBytes {
public:
    static constexpr std::size_t inlineCapacity = 15;

    MIDIBytes() = default;
    MIDIBytes(std::initializer_list<std::uint8_t> bytes) : MIDIBytes(std::span(bytes.begin(), bytes.size())) {}
    explicit MIDIBytes(std::span<const std::uint8_t> bytes) {
        if (bytes.size() <= inlineCapacity) {
            std::copy(bytes.begin(), bytes.end(), storage_);
            storage_[tagIndex] = static_cast<std::uint8_t>(bytes.size());
        } else {
            setShared(Shared::make(bytes));
        }
    }
    // A message of at most three bytes, the first `size` of `bytes`, without a length-dependent copy.
    static MIDIBytes ofShortMessage(const std::array<std::uint8_t, 3>& bytes, std::size_t size) {
        MIDIBytes made;
        made.storage_[0] = bytes[0];
        made.storage_[1] = bytes[1];
        made.storage_[2] = bytes[2];
        made.storage_[tagIndex] = static_cast<std::uint8_t>(size);
        return made;
    }
    explicit MIDIBytes(const std::vector<std::uint8_t>& bytes) : MIDIBytes(std::span<const std::uint8_t>(bytes)) {}

    MIDIBytes(const MIDIBytes& other) noexcept {
        std::memcpy(storage_, other.storage_, sizeof storage_);
        if (isShared()) shared()->retain();
    }
    MIDIBytes(MIDIBytes&& other) noexcept {
        std::memcpy(storage_, other.storage_, sizeof storage_);
        other.storage_[tagIndex] = 0;
    }
    MIDIBytes& operator=(const MIDIBytes& other) noexcept {
        MIDIBytes copy(other);
        swap(copy);
        return *this;
    }
    MIDIBytes& operator=(MIDIBytes&& other) noexcept {
        MIDIBytes moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~MIDIBytes() {
        if (isShared()) shared()->release();
    }

    const std::uint8_t* data() const { return isShared() ? shared()->bytes() : storage_; }
    std::size_t size() const { return isShared() ? shared()->size : storage_[tagIndex]; }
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
    static constexpr std::uint8_t sharedTag = 0xFF;

    // A header and the bytes behind it, in one allocation.
    struct Shared {
        std::atomic<std::uint32_t> references{1};
        std::size_t size = 0;

        static Shared* make(std::span<const std::uint8_t> bytes) {
            void* memory = ::operator new(sizeof(Shared) + bytes.size());
            auto* shared = new (memory) Shared;
            shared->size = bytes.size();
            std::memcpy(shared->bytes(), bytes.data(), bytes.size());
            return shared;
        }
        std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(this + 1); }
        const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
        void retain() { references.fetch_add(1, std::memory_order_relaxed); }
        void release() {
            if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                this->~Shared();
                ::operator delete(this);
            }
        }
    };

    bool isShared() const { return storage_[tagIndex] == sharedTag; }
    Shared* shared() const {
        Shared* pointer;
        std::memcpy(&pointer, storage_, sizeof pointer);
        return pointer;
    }
    void setShared(Shared* pointer) {
        std::memcpy(storage_, &pointer, sizeof pointer);
        storage_[tagIndex] = sharedTag;
    }
    void swap(MIDIBytes& other) noexcept {
        std::uint8_t held[sizeof storage_];
        std::memcpy(held, storage_, sizeof storage_);
        std::memcpy(storage_, other.storage_, sizeof storage_);
        std::memcpy(other.storage_, held, sizeof storage_);
    }

    // Inline: the bytes, then their count in the last byte. Shared: the buffer's address, then
    // sharedTag in the last byte.
    static constexpr std::size_t tagIndex = inlineCapacity;
    alignas(8) std::uint8_t storage_[inlineCapacity + 1] = {};
};

static_assert(sizeof(MIDIBytes) == 16);

} // namespace torvane
