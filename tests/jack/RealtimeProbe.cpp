// Counts what a thread does while it is marked as inside a real-time section: allocations
// (malloc and friends, which operator new uses too), lock operations and blocking waits. The
// functions below take the place of the C library's for the whole test executable and hand every
// call on to the real ones.
#include "RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>

#include <cstddef>
#include <cstdlib>

extern "C" {
// glibc's own entry points to its allocator. The allocation functions below call them directly
// instead of through dlsym, which may itself allocate and would then call back into malloc.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace torvane::testing {

namespace {

// One flag per thread, so work done by other threads while a section runs is not counted.
thread_local bool insideRealtimeSection = false;
// Totals for the whole process, never reset. They are constant-initialized, so an allocation made
// before any dynamic initialization finds them ready.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> locks{0};
std::atomic<std::uint64_t> waits{0};
std::atomic<std::uint64_t> sections{0};

// Relaxed order is enough: the counters are independent tallies and publish no other data.
void count(std::atomic<std::uint64_t>& counter) {
    if (insideRealtimeSection) counter.fetch_add(1, std::memory_order_relaxed);
}

// The next definition of a function (the C library's), looked up on first use. No function-local
// static: its guard could itself take a lock.
template <typename Function>
Function real(std::atomic<Function>& slot, const char* name) {
    // Two threads may both find the slot empty and look the name up; they store the same address,
    // so neither needs to wait for the other.
    Function next = slot.load(std::memory_order_acquire);
    if (next == nullptr) {
        // RTLD_NEXT searches the objects loaded after this one. A plain lookup could return the
        // replacement itself, which would then call itself forever.
        next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
        slot.store(next, std::memory_order_release);
    }
    return next;
}

} // namespace

// The mark is a flag, not a depth: after two enters a single leave ends the section, while
// sections has grown by 2.
void enterRealtimeSection() {
    insideRealtimeSection = true;
    sections.fetch_add(1, std::memory_order_relaxed);
}
void leaveRealtimeSection() { insideRealtimeSection = false; }

// Four separate loads, not one snapshot: while sections are running, the values may come from
// slightly different moments.
RealtimeCounts realtimeCounts() {
    return {allocations.load(), locks.load(), waits.load(), sections.load()};
}

} // namespace torvane::testing

using torvane::testing::allocations;
using torvane::testing::count;
using torvane::testing::locks;
using torvane::testing::real;
using torvane::testing::waits;

extern "C" {

// Counted before the call, so an attempt that returns null counts as well.
void* malloc(std::size_t size) {
    count(allocations);
    return __libc_malloc(size);
}
void* calloc(std::size_t items, std::size_t size) {
    count(allocations);
    return __libc_calloc(items, size);
}
// Counts as one even when the block moves, because the move happens inside the C library.
void* realloc(void* pointer, std::size_t size) {
    count(allocations);
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    count(allocations);
    return __libc_memalign(alignment, size);
}
// Uses the same allocator as the functions above, so free below can take the block back.
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count(allocations);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    count(allocations);
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12; // ENOMEM
}
// Freeing counts as an allocation because it enters the allocator too. A call with a null pointer
// is counted as well.
void free(void* pointer) {
    count(allocations);
    __libc_free(pointer);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    // The slot is constant-initialized with nullptr, so this static needs no guard; the same holds
    // in the functions below.
    static std::atomic<int (*)(pthread_mutex_t*)> slot{nullptr};
    const auto next = real(slot, "pthread_mutex_lock");
    count(locks);
    return next(mutex);
}
// An attempt counts whether or not it gets the mutex.
int pthread_mutex_trylock(pthread_mutex_t* mutex) {
    static std::atomic<int (*)(pthread_mutex_t*)> slot{nullptr};
    const auto next = real(slot, "pthread_mutex_trylock");
    count(locks);
    return next(mutex);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
    static std::atomic<int (*)(pthread_rwlock_t*)> slot{nullptr};
    const auto next = real(slot, "pthread_rwlock_rdlock");
    count(locks);
    return next(lock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
    static std::atomic<int (*)(pthread_rwlock_t*)> slot{nullptr};
    const auto next = real(slot, "pthread_rwlock_wrlock");
    count(locks);
    return next(lock);
}
int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
    static std::atomic<int (*)(pthread_cond_t*, pthread_mutex_t*)> slot{nullptr};
    const auto next = real(slot, "pthread_cond_wait");
    count(waits);
    return next(condition, mutex);
}
int pthread_cond_timedwait(pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* deadline) {
    static std::atomic<int (*)(pthread_cond_t*, pthread_mutex_t*, const timespec*)> slot{nullptr};
    const auto next = real(slot, "pthread_cond_timedwait");
    count(waits);
    return next(condition, mutex, deadline);
}
// Counts even when the semaphore is available and the call returns at once.
int sem_wait(sem_t* semaphore) {
    static std::atomic<int (*)(sem_t*)> slot{nullptr};
    const auto next = real(slot, "sem_wait");
    count(waits);
    return next(semaphore);
}
int sem_timedwait(sem_t* semaphore, const timespec* deadline) {
    static std::atomic<int (*)(sem_t*, const timespec*)> slot{nullptr};
    const auto next = real(slot, "sem_timedwait");
    count(waits);
    return next(semaphore, deadline);
}
// Both sleep functions are replaced, so a sleep_for is counted whichever of the two the standard
// library calls.
int nanosleep(const timespec* duration, timespec* remaining) {
    static std::atomic<int (*)(const timespec*, timespec*)> slot{nullptr};
    const auto next = real(slot, "nanosleep");
    count(waits);
    return next(duration, remaining);
}
int clock_nanosleep(clockid_t clock, int flags, const timespec* duration, timespec* remaining) {
    static std::atomic<int (*)(clockid_t, int, const timespec*, timespec*)> slot{nullptr};
    const auto next = real(slot, "clock_nanosleep");
    count(waits);
    return next(clock, flags, duration, remaining);
}

} // extern "C"
