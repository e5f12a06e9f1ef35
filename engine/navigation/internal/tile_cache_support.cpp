/*
 * Gives a tile cache what it needs to rebuild mesh tiles: layer bytes copied through unchanged,
 * working memory bumped out of one block, and area ids and mask bits for the polygons. The
 * compressor keeps no state, so the build's worker threads can share one. The allocator does keep
 * state, and a reset ends the life of every pointer it has handed out.
 */
#include "engine/navigation/internal/tile_cache_support.h"

#include <DetourNavMeshBuilder.h>

#include <cstring>

#include "engine/navigation/nav_area.h"

namespace engine::nav {

dtStatus RawLayerCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                      const int maxCompressedSize, int* compressedSize) {
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus RawLayerCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

void ScratchAllocator::reset() {
  top_ = 0;
  overflow_.clear();
}

void* ScratchAllocator::alloc(const size_t size) {
  // Rounds up to a multiple of 16 so the next offset stays aligned: 20 bytes take 32.
  const size_t aligned = (size + 15) & ~size_t{15};
  if (top_ + aligned <= block_.size()) {
    void* p = block_.data() + top_;
    top_ += aligned;
    return p;
  }
  overflow_.push_back(std::make_unique<unsigned char[]>(aligned));
  return overflow_.back().get();
}

void AreaFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  // Voxel tops sit up to a cell above the surface they stand for; half a cell down centres
  // the error (and makes heights on the grid's half-cell-shifted levels exact).
  params->bmin[1] -= 0.5f * params->ch;
  params->bmax[1] -= 0.5f * params->ch;
  for (int i = 0; i < params->polyCount; ++i) {
    // Stored areas are one above ours: 4 becomes 3 (water) and gets flag 8. A stored 0 gives -1,
    // which the range check turns into land.
    int area = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? NavArea::Walkable : polyAreas[i] - 1;
    if (area < 0 || area >= NavArea::Count) area = NavArea::Walkable;
    polyAreas[i] = static_cast<unsigned char>(area);
    polyFlags[i] = static_cast<unsigned short>(1u << area);
  }
}

}  // namespace engine::nav
