/*
 * Holds one pointer to a heap block that carries a reference count, a length and the characters.
 * Building from a text allocates a block with count 1; copying adds one, moving hands the pointer
 * over, and destruction takes one away, with the last owner freeing the block. A null pointer
 * means no text, which stays distinct from an empty text. The characters are written once, before
 * the block can be shared, so owners on different threads read them without a lock.
 */
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace torvane {

// An immutable text shared by reference count, or no text: one pointer wide, so that events can
// carry their source's name without a copy (and an allocation) each. Reads like an optional text.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::nullopt_t) {}
    SharedText(std::string_view text) : text_(Text::make(text)) {}
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(const char* text) : SharedText(std::string_view(text)) {}
    SharedText(const std::optional<std::string>& text) {
        if (text) text_ = Text::make(*text);
    }

    SharedText(const SharedText& other) noexcept : text_(other.text_) {
        if (text_) text_->retain();
    }
    SharedText(SharedText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    SharedText& operator=(const SharedText& other) noexcept {
        // Takes the new reference before giving up the old one, so self-assignment cannot free the
        // block midway. The old block is released when the local goes out of scope.
        SharedText copy(other);
        std::swap(text_, copy.text_);
        return *this;
    }
    SharedText& operator=(SharedText&& other) noexcept {
        // The local leaves the source without a text and releases the old block at the end of this
        // call instead of parking it in the source.
        SharedText moved(std::move(other));
        std::swap(text_, moved.text_);
        return *this;
    }
    ~SharedText() {
        if (text_) text_->release();
    }

    bool has_value() const { return text_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    void reset() { *this = SharedText(); }

    // The text; empty when there is none.
    std::string_view view() const { return text_ ? std::string_view(text_->chars(), text_->size) : std::string_view{}; }
    std::string_view operator*() const { return view(); }
    std::string value_or(std::string_view fallback) const { return std::string(text_ ? view() : fallback); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        // view() is empty for no text and for an empty text alike, so has_value() has to be
        // compared too.
        return a.has_value() == b.has_value() && a.view() == b.view();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.has_value() && a.view() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a == std::string_view(b); }
    friend bool operator==(const SharedText& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator==(const SharedText& a, std::nullopt_t) { return !a.has_value(); }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
        return text ? out << '"' << text.view() << '"' : out << "(none)";
    }

private:
    // A header and the characters behind it, in one allocation.
    struct Text {
        std::atomic<std::uint32_t> references{1};
        std::size_t size = 0;

        static Text* make(std::string_view text) {
            // The characters follow the header with no terminator: with a 16-byte header, a text
            // of 5 characters takes 21 bytes. Readers must therefore go by size.
            void* memory = ::operator new(sizeof(Text) + text.size());
            auto* made = new (memory) Text;
            made->size = text.size();
            std::memcpy(made->chars(), text.data(), text.size());
            return made;
        }
        char* chars() { return reinterpret_cast<char*>(this + 1); }
        const char* chars() const { return reinterpret_cast<const char*>(this + 1); }
        // Relaxed order is enough because the caller already holds a reference, so the count
        // cannot reach zero meanwhile.
        void retain() { references.fetch_add(1, std::memory_order_relaxed); }
        void release() {
            // fetch_sub returns the count before the subtraction, so 1 means the last owner. The
            // acquire-release order makes the other owners' reads finish before the block is
            // destroyed.
            if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                this->~Text();
                ::operator delete(this);
            }
        }
    };

    Text* text_ = nullptr;
};

} // namespace torvane
