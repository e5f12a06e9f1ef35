// Bullet's blocks come from the physics module's own heap once it is linked in: small ones from
// slabs of their size, reused last-freed first; large or over-aligned ones, and blocks taken
// from the common heap before the switch, still free where they came from.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/physics/internal/bullet_heap.h"

namespace {

using engine::detail::BulletHeapBytesInUse;
using engine::detail::BulletHeapFreeBlocks;
using engine::detail::InstallBulletHeap;

bool Aligned(const void* p, uintptr_t a) { return (reinterpret_cast<uintptr_t>(p) & (a - 1)) == 0; }

TEST(BulletHeap, SmallBlocksComeFromSlabsAndAreReusedLastFreedFirst) {
  InstallBulletHeap();
  // Blocks of this size freed by earlier tests in the process are held, so the next come fresh.
  std::vector<void*> earlier;
  while (BulletHeapFreeBlocks(56) > 0) earlier.push_back(btAlignedAlloc(56, 16));
  const size_t before = BulletHeapBytesInUse();
  void* a = btAlignedAlloc(56, 16);
  void* b = btAlignedAlloc(56, 16);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(Aligned(a, 16) && Aligned(b, 16));
  EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), 64);  // one size's blocks lie together
  EXPECT_EQ(BulletHeapBytesInUse(), before + 128);
  btAlignedFree(a);
  btAlignedFree(b);
  EXPECT_EQ(BulletHeapBytesInUse(), before);
  void* again = btAlignedAlloc(50, 16);
  EXPECT_EQ(again, b);
  btAlignedFree(again);
  for (void* p : earlier) btAlignedFree(p);
}

TEST(BulletHeap, LargeOverAlignedAndForeignBlocksFreeWhereTheyCameFrom) {
  InstallBulletHeap();
  const size_t before = BulletHeapBytesInUse();
  void* big = btAlignedAlloc(1 << 20, 16);
  void* wide = btAlignedAlloc(100, 64);
  ASSERT_TRUE(big && wide);
  EXPECT_TRUE(Aligned(wide, 64));
  EXPECT_EQ(BulletHeapBytesInUse(), before);
  btAlignedFree(big);
  btAlignedFree(wide);
  // A block laid out as Bullet's default allocator does, as one taken before the switch.
  auto* real = static_cast<char*>(std::malloc(64 + sizeof(void*) + 15));
  auto* foreign = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(real) + sizeof(void*) + 15) & ~uintptr_t{15});
  reinterpret_cast<void**>(foreign)[-1] = real;
  btAlignedFree(foreign);  // under ASan, a wrong free here fails the test
  EXPECT_EQ(BulletHeapBytesInUse(), before);
}

TEST(BulletHeap, BulletObjectsLiveThere) {
  InstallBulletHeap();
  const size_t before = BulletHeapBytesInUse();
  auto shape = std::make_unique<btSphereShape>(1.0f);
  auto object = std::make_unique<btCollisionObject>();
  EXPECT_GT(BulletHeapBytesInUse(), before);
  object.reset();
  shape.reset();
  EXPECT_EQ(BulletHeapBytesInUse(), before);
}

}  // namespace
