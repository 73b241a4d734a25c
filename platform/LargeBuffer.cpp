#include "LargeBuffer.h"

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace velmora {
namespace {

// The size of a transparent huge page on x86-64; elsewhere the alignment
// merely wastes a little address space.
constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t WholePages(std::size_t bytes) { return (bytes + HugePage - 1) & ~(HugePage - 1); }

}  // namespace

void* AllocateLarge(std::size_t bytes)
{
    if (bytes < HugePage) {
        void* memory = std::calloc(bytes ? bytes : 1, 1);
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    if (bytes > SIZE_MAX - 2 * HugePage)
        throw std::bad_alloc();
    // Map one huge page more than needed and trim both ends to alignment.
    const std::size_t size = WholePages(bytes);
    void* mapping = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~(HugePage - 1);
    if (aligned > start)
        munmap(mapping, aligned - start);
    if (const std::size_t tail = start + HugePage - aligned; tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Only advice: where the kernel has no huge pages, ordinary ones serve.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void ReleaseLarge(void* memory, std::size_t bytes) noexcept
{
    if (bytes < HugePage)
        std::free(memory);
    else
        munmap(memory, WholePages(bytes));
}

}  // namespace velmora
