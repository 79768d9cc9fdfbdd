/*
 * Keeps the newest events in a queue of fixed chunks. Appending fills the last chunk and dropping
 * advances through the first, and a used-up chunk passes through the retired list to become the
 * last one again.
 */
#include "app/engine/MIDIEventLog.h"

namespace torvane {

MIDIEvent& MIDIEventLogBuffer::nextSlot() {
    const std::size_t end = first_ + size_;
    if (end == chunks_.size() * chunkCapacity) {
        chunks_.push_back(freeChunk());
    }
    // The reference stays valid through dropOldest(), which moves chunk pointers, not events, and
    // never retires the newest event's chunk.
    MIDIEvent& slot = (*chunks_[end / chunkCapacity])[end % chunkCapacity];
    if (++size_ > capacity_) dropOldest();
    return slot;
}

void MIDIEventLogBuffer::dropOldest() {
    ++first_;
    --size_;
    if (first_ == chunkCapacity) {
        retire(std::move(chunks_.front()));
        chunks_.erase(chunks_.begin());
        first_ = 0;
    }
}

void MIDIEventLogBuffer::retire(std::shared_ptr<Chunk>&& chunk) {
    // A chunk let go here lives on while a snapshot holds it.
    if (retired_.size() == retiredLimit) retired_.erase(retired_.begin());
    retired_.push_back(std::move(chunk));
}

std::shared_ptr<MIDIEventLogBuffer::Chunk> MIDIEventLogBuffer::freeChunk() {
    // A chunk that a snapshot still holds must not be written again. (Snapshots are taken and
    // dropped on the buffer's own thread.)
    for (auto it = retired_.begin(); it != retired_.end(); ++it) {
        // A count of 1 means only the retired list still holds it.
        if (it->use_count() != 1) continue;
        std::shared_ptr<Chunk> chunk = std::move(*it);
        retired_.erase(it);
        return chunk;
    }
    return std::make_shared<Chunk>();
}

void MIDIEventLogBuffer::clear() {
    for (auto& chunk : chunks_) retire(std::move(chunk));
    chunks_.clear();
    first_ = 0;
    size_ = 0;
}

MIDIEventLog MIDIEventLogBuffer::snapshot() const {
    return MIDIEventLog({chunks_.begin(), chunks_.end()}, first_, size_);
}

} // namespace torvane
