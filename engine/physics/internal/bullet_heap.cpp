#include "engine/physics/internal/bullet_heap.h"

#include <sys/mman.h>

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::detail {
namespace {

constexpr size_t kGranule = 16;            // every block is 16-aligned, Bullet's usual alignment
constexpr size_t kLargest = 1024;          // larger blocks are rare (arrays) and go to malloc
constexpr size_t kClasses = kLargest / kGranule;
constexpr size_t kSlab = size_t{64} << 10;  // one size's blocks come in runs of this
constexpr size_t kChunk = size_t{32} << 20;  // reserved from the system at a time, aligned to itself
constexpr size_t kSlabsPerChunk = kChunk / kSlab;

// A chunk's first slab holds which size each of its slabs serves.
struct ChunkHeader {
  std::array<uint8_t, kSlabsPerChunk> slabClass;  // 0: unused, else class + 1
  size_t nextSlab;
};

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* bump = nullptr;
  char* end = nullptr;
};

struct Heap {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes{};
  std::vector<char*> chunks;  // newest last
  size_t inUse = 0;

  static size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

  char* NewChunk() {
    void* p = mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    auto* raw = static_cast<char*>(p);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + kChunk - 1) & ~(kChunk - 1));
    if (base > raw) munmap(raw, static_cast<size_t>(base - raw));
    if (base + kChunk < raw + 2 * kChunk) munmap(base + kChunk, static_cast<size_t>(raw + 2 * kChunk - (base + kChunk)));
    madvise(base, kChunk, MADV_HUGEPAGE);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_register_root_region(base, kChunk);  // blocks here hold the only pointers to others
#endif
    auto* header = new (base) ChunkHeader{};
    header->nextSlab = 1;
    chunks.push_back(base);
    return base;
  }

  bool NewSlab(size_t cls) {
    char* chunk = chunks.empty() ? nullptr : chunks.back();
    if (!chunk || reinterpret_cast<ChunkHeader*>(chunk)->nextSlab == kSlabsPerChunk) chunk = NewChunk();
    if (!chunk) return false;
    auto* header = reinterpret_cast<ChunkHeader*>(chunk);
    const size_t slab = header->nextSlab++;
    header->slabClass[slab] = static_cast<uint8_t>(cls + 1);
    SizeClass& c = classes[cls];
    c.bump = chunk + slab * kSlab;
    c.end = c.bump + kSlab;
    return true;
  }

  void* Allocate(size_t size) {
    const size_t cls = ClassOf(size);
    const size_t blockSize = (cls + 1) * kGranule;
    std::lock_guard lock(mutex);
    SizeClass& c = classes[cls];
    void* block = nullptr;
    if (c.free) {
      block = c.free;
      c.free = c.free->next;
    } else {
      if (static_cast<size_t>(c.end - c.bump) < blockSize && !NewSlab(cls)) return nullptr;
      block = c.bump;
      c.bump += blockSize;
    }
    inUse += blockSize;
    return block;
  }

  // The block's size class, or -1 when it is not one of this heap's blocks.
  int ClassOfBlock(const void* p) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(kChunk - 1);
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it)
      if (reinterpret_cast<uintptr_t>(*it) == base) {
        const auto* header = reinterpret_cast<const ChunkHeader*>(*it);
        const size_t slab = (reinterpret_cast<uintptr_t>(p) - base) / kSlab;
        return slab > 0 && header->slabClass[slab] ? header->slabClass[slab] - 1 : -1;
      }
    return -1;
  }

  bool Free(void* p) {
    std::lock_guard lock(mutex);
    const int cls = ClassOfBlock(p);
    if (cls < 0) return false;
    auto* block = static_cast<FreeBlock*>(p);
    block->next = classes[static_cast<size_t>(cls)].free;
    classes[static_cast<size_t>(cls)].free = block;
    inUse -= (static_cast<size_t>(cls) + 1) * kGranule;
    return true;
  }
};

Heap& TheHeap() {
  static Heap* heap = new Heap();  // never destroyed: Bullet objects may outlive static teardown
  return *heap;
}

// The common heap's aligned blocks, laid out as Bullet's own default does (the real pointer
// just below the block), so blocks taken before the switch free correctly.
void* CommonAlloc(size_t size, int alignment) {
  const size_t align = static_cast<size_t>(alignment);
  auto* real = static_cast<char*>(std::malloc(size + sizeof(void*) + align - 1));
  if (!real) return nullptr;
  auto* ret = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(real) + sizeof(void*) + align - 1) & ~(align - 1));
  reinterpret_cast<void**>(ret)[-1] = real;
  return ret;
}

void CommonFree(void* p) {
  if (p) std::free(reinterpret_cast<void**>(p)[-1]);
}

void* Alloc(size_t size, int alignment) {
  if (size == 0) size = 1;
  if (size <= kLargest && static_cast<size_t>(alignment) <= kGranule)
    if (void* p = TheHeap().Allocate(size)) return p;
  return CommonAlloc(size, alignment);
}

void Free(void* p) {
  if (p && !TheHeap().Free(p)) CommonFree(p);
}

}  // namespace

void InstallBulletHeap() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(&Alloc, &Free);
    return true;
  }();
  (void)installed;
}

size_t BulletHeapBytesInUse() {
  Heap& heap = TheHeap();
  std::lock_guard lock(heap.mutex);
  return heap.inUse;
}

size_t BulletHeapFreeBlocks(size_t size) {
  Heap& heap = TheHeap();
  std::lock_guard lock(heap.mutex);
  size_t n = 0;
  for (const FreeBlock* b = heap.classes[Heap::ClassOf(size)].free; b; b = b->next) ++n;
  return n;
}

}  // namespace engine::detail
