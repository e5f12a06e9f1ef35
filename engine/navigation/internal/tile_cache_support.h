// The three helpers a Detour tile cache needs: a compressor (layers are kept raw: the coast's
// layers are small and rebuilding a carved tile should not pay for decompression), a scratch
// allocator reset before every tile rebuild, and the hook that turns tile areas into our area
// ids and mask flags. Owned by the NavWorld next to the cache that uses them.
#pragma once

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::nav {

// Recast area ids are our area id + 1: Recast keeps 0 for "no floor".
inline unsigned char ToRecastArea(int area) { return static_cast<unsigned char>(area + 1); }

class RawLayerCompressor final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

// A bump allocator over one block; requests past the block fall back to the heap until the
// next reset, so a large tile never fails to rebuild.
class ScratchAllocator final : public dtTileCacheAlloc {
 public:
  explicit ScratchAllocator(size_t capacity) : block_(capacity) {}
  ~ScratchAllocator() override { reset(); }
  void reset() override;
  void* alloc(const size_t size) override;
  void free(void*) override {}  // everything goes at the next reset

 private:
  std::vector<unsigned char> block_;
  size_t top_ = 0;
  std::vector<std::unique_ptr<unsigned char[]>> overflow_;
};

class AreaFlagsProcess final : public dtTileCacheMeshProcess {
 public:
  void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace engine::nav
