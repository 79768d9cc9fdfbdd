#include "app/engine/MIDIEventLog.h"

namespace torvane {

MIDIEvent& MIDIEventLogBuffer::nextSlot() {
    const std::size_t end = first_ + size_;
    if (end == chunks_.size() * chunkCapacity) {
        chunks_.push_back(spare_ ? std::move(spare_) : std::make_shared<Chunk>());
    }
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
    // A chunk that a snapshot still holds must not be written again.
    if (!spare_ && chunk.use_count() == 1) spare_ = std::move(chunk);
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
