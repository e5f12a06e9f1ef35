// Internal: the heap Bullet allocates from. Bullet's bodies, shapes, proxies and tree nodes are
// walked every step; out of the common heap, each NPC's few of them sit between hundreds of the
// engine's own blocks, and thousands of NPCs turn every tree walk into cache and TLB misses.
// Here each small size has its own slabs, so blocks of one kind lie together, reused last-freed
// first and otherwise handed out in address order, as the common heap hands out fresh blocks.
#pragma once

#include <cstddef>

namespace engine::detail {

// Routes Bullet's allocations here; idempotent. Blocks Bullet took before (or larger ones) go
// through the common heap and are freed there.
void InstallBulletHeap();

// Bytes in blocks the heap holds for Bullet now (for tests and benchmarks).
size_t BulletHeapBytesInUse();

// Freed blocks waiting for reuse in the slabs that serve blocks of `size` bytes (for tests).
size_t BulletHeapFreeBlocks(size_t size);

}  // namespace engine::detail
