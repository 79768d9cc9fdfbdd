#include "model/InternedText.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace torvane {
namespace {

// Handles index chunks of texts that are created once and never move, so a handle is read with two
// loads and no lock; only interning a new text takes the lock.
class TextTable {
public:
    static constexpr std::uint32_t chunkSize = 256;
    static constexpr std::uint32_t chunkCount = 4096;

    std::uint32_t intern(std::string_view text) {
        std::lock_guard lock(mutex_);
        if (const auto found = handles_.find(text); found != handles_.end()) return found->second;
        const std::uint32_t handle = next_;
        const std::uint32_t chunk = handle / chunkSize;
        if (chunk >= chunkCount) throw std::length_error("too many distinct interned texts");
        if (chunks_[chunk].load(std::memory_order_relaxed) == nullptr) {
            chunks_[chunk].store(new Chunk, std::memory_order_release);
        }
        Chunk& texts = *chunks_[chunk].load(std::memory_order_relaxed);
        texts[handle % chunkSize].store(new std::string(text), std::memory_order_release);
        handles_.emplace(std::string(text), handle);
        ++next_;
        return handle;
    }

    std::string_view lookUp(std::uint32_t handle) const {
        const Chunk* texts = chunks_[handle / chunkSize].load(std::memory_order_acquire);
        return *(*texts)[handle % chunkSize].load(std::memory_order_acquire);
    }

private:
    using Chunk = std::array<std::atomic<const std::string*>, chunkSize>;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::mutex mutex_;
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> handles_;
    std::array<std::atomic<Chunk*>, chunkCount> chunks_{};
    std::uint32_t next_ = 1;  // 0 is no text
};

// Never destroyed: texts may be read while the process exits.
TextTable& table() {
    static TextTable* instance = new TextTable;
    return *instance;
}

} // namespace

std::uint32_t InternedText::intern(std::string_view text) { return table().intern(text); }

std::string_view InternedText::lookUp(std::uint32_t handle) { return table().lookUp(handle); }

} // namespace torvane
