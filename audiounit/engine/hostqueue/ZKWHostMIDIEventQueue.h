/* The host-MIDI queue between an audio plugin's render thread (the one producer) and its message
   thread (the one consumer): 4,096 fixed-size records in a lock-free ring, with the counters the
   plugin shows as its host-MIDI statistics. A plain C interface with unmangled, exported names. */
#ifndef TORVANE_ZKW_HOST_MIDI_EVENT_QUEUE_H
#define TORVANE_ZKW_HOST_MIDI_EVENT_QUEUE_H

#include <stdbool.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define ZKW_HOST_MIDI_EXPORT __attribute__((visibility("default")))
#else
#define ZKW_HOST_MIDI_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One queued MIDI message of 1 to 3 bytes; 24 bytes with natural alignment. */
typedef struct ZKWHostMIDIQueuedEvent {
    double timestampReferenceSeconds; /* wall-clock seconds since 2001-01-01 00:00:00 UTC */
    int64_t sampleTime;               /* absolute sample time as the render path resolved it */
    uint8_t cable;
    uint8_t length; /* 1 to 3 */
    uint8_t byte0;
    uint8_t byte1;
    uint8_t byte2;
} ZKWHostMIDIQueuedEvent;

/* The counters, read one by one (not a consistent snapshot). */
typedef struct ZKWHostMIDIEventQueueStatistics {
    uint64_t received;
    uint64_t passedThrough;
    uint64_t decoded;
    uint64_t dropped;
    uint64_t currentDepth;
    uint64_t maxDepth;
} ZKWHostMIDIEventQueueStatistics;

/* The queue handle; callers never look inside. */
typedef struct ZKWHostMIDIEventQueue ZKWHostMIDIEventQueue;

enum { ZKWHostMIDIEventQueueCapacity = 4096 };

/* Allocates a queue (64-byte aligned); null when memory is short. */
ZKW_HOST_MIDI_EXPORT ZKWHostMIDIEventQueue* ZKWHostMIDIEventQueueCreate(void);
/* Releases a queue; null is allowed. */
ZKW_HOST_MIDI_EXPORT void ZKWHostMIDIEventQueueDestroy(ZKWHostMIDIEventQueue* queue);
/* Whether the 64-bit atomic operations the queue uses are lock-free here. */
ZKW_HOST_MIDI_EXPORT bool ZKWHostMIDIEventQueueIsLockFree(void);

/* Producer: stores one message; false when the handle is null, the length is not 1 to 3 (nothing
   counted) or the queue is full (counted as received and dropped). */
ZKW_HOST_MIDI_EXPORT bool ZKWHostMIDIEventQueueEnqueue(ZKWHostMIDIEventQueue* queue,
                                                       double timestampReferenceSeconds,
                                                       int64_t sampleTime, uint8_t cable,
                                                       uint8_t length, uint8_t byte0, uint8_t byte1,
                                                       uint8_t byte2);
/* Consumer: copies up to maxCount pending records, oldest first; returns how many. */
ZKW_HOST_MIDI_EXPORT uint64_t ZKWHostMIDIEventQueueDequeue(ZKWHostMIDIEventQueue* queue,
                                                           ZKWHostMIDIQueuedEvent* events,
                                                           uint64_t maxCount);
/* Producer: one message went out through the MIDI output. */
ZKW_HOST_MIDI_EXPORT void ZKWHostMIDIEventQueueRecordPassedThrough(ZKWHostMIDIEventQueue* queue);
/* Consumer: count events were decoded from dequeued records. */
ZKW_HOST_MIDI_EXPORT void ZKWHostMIDIEventQueueRecordDecoded(ZKWHostMIDIEventQueue* queue,
                                                             uint64_t count);
/* Consumer's thread: the counters; all zero for a null handle. */
ZKW_HOST_MIDI_EXPORT ZKWHostMIDIEventQueueStatistics
ZKWHostMIDIEventQueueGetStatistics(ZKWHostMIDIEventQueue* queue);

#ifdef __cplusplus
}
#endif

#endif
