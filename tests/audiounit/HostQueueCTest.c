/* Compiled as C: the queue's header is plain C, its records have the agreed layout, and every
   exported function links and behaves at its edges. */
#include "audiounit/engine/hostqueue/ZKWHostMIDIEventQueue.h"

#include <stddef.h>
#include <stdio.h>

/* The last field sits at offset 20, and the 8-byte alignment of the leading fields rounds the size
   up to 24. */
_Static_assert(sizeof(ZKWHostMIDIQueuedEvent) == 24, "queued event is 24 bytes");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, timestampReferenceSeconds) == 0, "timestamp offset");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, sampleTime) == 8, "sample time offset");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, cable) == 16, "cable offset");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, length) == 17, "length offset");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, byte0) == 18, "byte0 offset");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, byte1) == 19, "byte1 offset");
_Static_assert(offsetof(ZKWHostMIDIQueuedEvent, byte2) == 20, "byte2 offset");
/* The last counter starts at 40 and takes 8 bytes, which gives 48 with no padding between the
   counters. */
_Static_assert(sizeof(ZKWHostMIDIEventQueueStatistics) == 48, "six 64-bit counters");
_Static_assert(offsetof(ZKWHostMIDIEventQueueStatistics, received) == 0, "received offset");
_Static_assert(offsetof(ZKWHostMIDIEventQueueStatistics, passedThrough) == 8, "passedThrough offset");
_Static_assert(offsetof(ZKWHostMIDIEventQueueStatistics, decoded) == 16, "decoded offset");
_Static_assert(offsetof(ZKWHostMIDIEventQueueStatistics, dropped) == 24, "dropped offset");
_Static_assert(offsetof(ZKWHostMIDIEventQueueStatistics, currentDepth) == 32, "currentDepth offset");
_Static_assert(offsetof(ZKWHostMIDIEventQueueStatistics, maxDepth) == 40, "maxDepth offset");

/* A failed check adds to this count and the run goes on, so one run can report several failures;
   main turns the count into the exit status. */
static int failures = 0;
/* The do/while (0) wrapper makes the macro a single statement that takes a semicolon, and
   #condition prints the text of the expression that failed. */
#define CHECK(condition)                                                  \
    do {                                                                  \
        if (!(condition)) {                                               \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
            ++failures;                                                   \
        }                                                                 \
    } while (0)

int main(void) {
    CHECK(ZKWHostMIDIEventQueueIsLockFree());

    ZKWHostMIDIEventQueue* queue = ZKWHostMIDIEventQueueCreate();
    CHECK(queue != NULL);
    /* The handle has to start on a 64-byte boundary, so its address must leave no remainder when
       divided by 64. */
    CHECK(((uintptr_t)queue % 64) == 0);

    CHECK(ZKWHostMIDIEventQueueEnqueue(queue, 1000.25, 1010, 2, 3, 0x90, 0x3C, 0x64));
    /* A record holds three bytes, so a length of 4 is refused, as is a null queue. Neither call
       may touch the counters: received is still 1 further down. */
    CHECK(!ZKWHostMIDIEventQueueEnqueue(queue, 0.0, 0, 0, 4, 0xF8, 0, 0));
    CHECK(!ZKWHostMIDIEventQueueEnqueue(NULL, 0.0, 0, 0, 1, 0xF8, 0, 0));
    ZKWHostMIDIEventQueueRecordPassedThrough(queue);
    ZKWHostMIDIEventQueueRecordPassedThrough(NULL);

    ZKWHostMIDIQueuedEvent events[4];
    /* Asking for four with one stored gives 1. The array is not initialised, so only events[0] may
       be read afterwards. */
    CHECK(ZKWHostMIDIEventQueueDequeue(queue, events, 4) == 1);
    CHECK(events[0].timestampReferenceSeconds == 1000.25);
    CHECK(events[0].sampleTime == 1010);
    CHECK(events[0].cable == 2 && events[0].length == 3);
    CHECK(events[0].byte0 == 0x90 && events[0].byte1 == 0x3C && events[0].byte2 == 0x64);
    CHECK(ZKWHostMIDIEventQueueDequeue(queue, NULL, 4) == 0);
    ZKWHostMIDIEventQueueRecordDecoded(queue, 1);
    /* Recording on a null queue does nothing, so the 5 must not show up in the decoded count. */
    ZKWHostMIDIEventQueueRecordDecoded(NULL, 5);

    ZKWHostMIDIEventQueueStatistics stats = ZKWHostMIDIEventQueueGetStatistics(queue);
    CHECK(stats.received == 1 && stats.passedThrough == 1 && stats.decoded == 1);
    /* maxDepth is a high-water mark: it stays at 1 after the dequeue has brought currentDepth back
       to 0. */
    CHECK(stats.dropped == 0 && stats.currentDepth == 0 && stats.maxDepth == 1);

    /* Statistics come back by value, so even a null queue yields a complete struct, with every
       counter at zero. */
    ZKWHostMIDIEventQueueStatistics none = ZKWHostMIDIEventQueueGetStatistics(NULL);
    CHECK(none.received == 0 && none.passedThrough == 0 && none.decoded == 0 && none.dropped == 0 &&
          none.currentDepth == 0 && none.maxDepth == 0);

    ZKWHostMIDIEventQueueDestroy(queue);
    ZKWHostMIDIEventQueueDestroy(NULL);
    return failures == 0 ? 0 : 1;
}
