/*
 * Counts the heap and mutex calls a thread makes while a RealtimeScope is open on it, by putting
 * wrappers in front of glibc's functions. Opening a scope zeroes the thread's tallies and sets the
 * range to attribute to. Each wrapper then checks the counting flag, asks attributed() whether the
 * call belongs to that range, adds to the tally and forwards to glibc. The state is thread-local,
 * so work handed to another thread is not seen, and one thread can keep only one scope open at a
 * time.
 */
#include "tests/support/RealtimeCounting.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <elf.h>
#include <execinfo.h>
#include <link.h>
#include <pthread.h>

namespace torvane::testing {
namespace {

// Constant initialisation matters here: malloc may run before this file's dynamic initialisers,
// and the wrappers read these variables on every call.
constinit thread_local bool counting = false;
constinit thread_local RealtimeCounts threadCounts{};
constinit thread_local CodeRange attributedTo{};
constinit thread_local bool unwinding = false;

// backtrace() loads its unwinder on first use; that happens here, before any scope is open.
const int unwinderLoaded = [] {
    void* frame[1];
    return backtrace(frame, 1);
}();

// Carries the wanted path into the dl_iterate_phdr callback, which cannot capture, and the load
// address back out.
struct LoadedLibrary {
    const char* path;
    std::uintptr_t bias = 0;
    bool found = false;
};

} // namespace

// Whether the current call counts: always without a function to attribute to, else when that
// function is on the call stack.
bool attributed() {
    if (attributedTo.begin == 0) {
        return true;
    }
    // An allocation or lock made by backtrace() itself comes back here through the wrappers;
    // answering false leaves it uncounted and stops endless recursion.
    if (unwinding) {
        return false;
    }
    unwinding = true;
    void* frames[128];
    const int depth = backtrace(frames, 128);
    bool inside = false;
    for (int i = 0; i < depth && !inside; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        // A return address lies just after its call, so the bounds shift by one. For a function at
        // 0x1000 to 0x1040, 0x1040 can follow a call that ends it, while 0x1000 would follow a
        // call ending the function before it.
        inside = address > attributedTo.begin && address <= attributedTo.end;  // return addresses
    }
    unwinding = false;
    return inside;
}

std::optional<CodeRange> loadedFunction(const std::string& libraryPath, std::string_view mangledPrefix) {
    LoadedLibrary library{libraryPath.c_str()};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* wanted = static_cast<LoadedLibrary*>(data);
            // The path must equal the loader's name for the library character by character;
            // returning 1 ends the iteration.
            if (info->dlpi_name != nullptr && std::strcmp(info->dlpi_name, wanted->path) == 0) {
                wanted->bias = info->dlpi_addr;
                wanted->found = true;
                return 1;
            }
            return 0;
        },
        &library);
    if (!library.found) {
        return std::nullopt;
    }
    // The full symbol table is not part of what the loader maps, so it is read from the file; one
    // that cannot be opened gives an empty image and no result.
    std::ifstream file(libraryPath, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (image.size() < sizeof(Elf64_Ehdr)) {
        return std::nullopt;
    }
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_SYMTAB) {
            continue;
        }
        const char* names = image.data() + sections[sections[i].sh_link].sh_offset;
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + sections[i].sh_offset);
        const std::size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (std::size_t j = 0; j < count; ++j) {
            const std::string_view name(names + symbols[j].st_name);
            if (ELF64_ST_TYPE(symbols[j].st_info) == STT_FUNC && symbols[j].st_value != 0 &&
                name.starts_with(mangledPrefix)) {
                // Symbol values are relative to the load address: bias 0x7f0000000000, value
                // 0x1200 and size 0x40 give 0x7f0000001200 to 0x7f0000001240.
                const std::uintptr_t begin = library.bias + symbols[j].st_value;
                return CodeRange{begin, begin + symbols[j].st_size};
            }
        }
    }
    return std::nullopt;
}

RealtimeScope::RealtimeScope() : RealtimeScope(CodeRange{}) {}

RealtimeScope::RealtimeScope(CodeRange function) {
    (void)unwinderLoaded;
    threadCounts = {};
    attributedTo = function;
    // Switched on last, once the tallies and the range are set.
    counting = true;
}

RealtimeScope::~RealtimeScope() {
    counting = false;
    attributedTo = {};
}

// Reads the calling thread's tallies, so ask on the thread that opened the scope.
RealtimeCounts RealtimeScope::counts() const {
    return threadCounts;
}

} // namespace torvane::testing

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__) || !defined(__x86_64__)

// Without the wrappers a scope still opens but its counts stay zero, which says nothing about the
// code under test.
bool torvane::testing::realtimeCountingAvailable() {
    return false;
}

#else

bool torvane::testing::realtimeCountingAvailable() {
    return true;
}

// glibc's own allocator under its internal names, and its mutex lock under the older version name.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
int torvane_real_pthread_mutex_lock(pthread_mutex_t* mutex);
__asm__(".symver torvane_real_pthread_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
}

namespace {

inline void countAllocation() {
    // The flag comes first so that calls outside a scope never pay for a stack walk.
    if (torvane::testing::counting && torvane::testing::attributed()) {
        ++torvane::testing::threadCounts.allocations;
    }
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    countAllocation();
    return __libc_malloc(size);
}

void free(void* pointer) {
    if (pointer != nullptr && torvane::testing::counting && torvane::testing::attributed()) {
        ++torvane::testing::threadCounts.frees;
    }
    __libc_free(pointer);
}

void* calloc(std::size_t count, std::size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}

// Adds one allocation and no free, whether or not the block moves.
void* realloc(void* pointer, std::size_t size) {
    countAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    countAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    countAllocation();
    void* pointer = __libc_memalign(alignment, size);
    // Failure is reported through the return value, and the caller's pointer is left as it was.
    if (pointer == nullptr) {
        return ENOMEM;
    }
    *result = pointer;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
    if (torvane::testing::counting && torvane::testing::attributed()) {
        ++torvane::testing::threadCounts.mutexLocks;
    }
    return torvane_real_pthread_mutex_lock(mutex);
}

} // extern "C"

#endif
