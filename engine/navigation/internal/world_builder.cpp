/*
 * Turns level geometry into a ready NavWorld. The input is checked and laid out on a grid of
 * square tiles, Recast voxelises each tile into walkable layers, and a Detour tile cache takes
 * those layers and builds the mesh tiles from them. Voxelising is spread over several threads,
 * while the other steps run on the calling thread. Layers and first-built mesh tiles are also kept
 * in a process-wide, mutex-guarded cache, so an equal input skips both the voxelising and the tile
 * building. A failed build returns null and leaves a message in *error.
 */
#include "engine/navigation/internal/world_builder.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::nav {
namespace {

// Cells per tile side, used when the input leaves tileSize at 0. Smaller tiles make each re-carve
// cheaper but raise the layer count, which eats into the bits of a polygon ref.
constexpr int kDefaultTileSize = 48;
constexpr float kMaxSimplificationError = 1.3f;  // metres a simplified border may stray
constexpr int kQueryNodes = 8192;
constexpr int kMaxBuildThreads = 8;

struct Grid {
  rcConfig cfg{};  // per-tile config; bmin/bmax hold the whole level
  int tilesX = 0, tilesZ = 0;
  float tileWorld = 0;  // metres per tile side
};

// One compressed walkable layer of one tile, owned until the cache takes it.
struct LayerBlob {
  unsigned char* data = nullptr;
  int size = 0;
};

// Frees Recast's intermediate structures on every way out of RasterizeTile, including the early
// error returns. The pointers start null because an allocation may fail after an earlier one
// succeeded.
struct RecastScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcHeightfieldLayerSet* layers = nullptr;
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightfieldLayerSet(layers);
  }
};

// Returns false so that a check can set the message and leave in one statement. `error` must not
// be null.
bool Fail(std::string* error, std::string text) {
  *error = std::move(text);
  return false;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Runs before anything indexes the arrays, because the later steps trust the indices, areas and
// sizes without checking them again. The numeric tests are written as !(x > 0) rather than x <= 0
// so that a NaN, which fails every comparison, is refused too.
bool Validate(const NavMeshBuildInput& in, std::string* error) {
  if (in.vertices.empty() || in.triangles.empty()) return Fail(error, "no geometry");
  if (in.triangles.size() % 3 != 0) return Fail(error, "triangle index count is not a multiple of 3");
  const size_t tris = in.triangles.size() / 3;
  if (in.areas.size() != tris) return Fail(error, fmt::format("{} areas for {} triangles", in.areas.size(), tris));
  for (const Vector3& v : in.vertices)
    if (!Finite(v)) return Fail(error, "a vertex is not finite");
  const int nv = static_cast<int>(in.vertices.size());
  for (int i : in.triangles)
    if (i < 0 || i >= nv) return Fail(error, fmt::format("vertex index {} out of range", i));
  for (int a : in.areas)
    if (a < 0 || a >= NavArea::Count) return Fail(error, fmt::format("area {} out of range 0..15", a));
  if (!(in.agentRadius > 0) || !(in.agentHeight > 0) || !(in.agentClimb >= 0))
    return Fail(error, "agent radius and height must be positive, climb not negative");
  if (!(in.agentSlope > 0 && in.agentSlope < 90)) return Fail(error, "agent slope must be in (0, 90) degrees");
  // Zero is allowed here and means automatic: MakeGrid then derives the cell size from the agent
  // radius.
  if (!(in.cellSize >= 0) || !(in.cellHeight >= 0)) return Fail(error, "cell size must not be negative");
  if (in.tileSize != 0 && (in.tileSize < 16 || in.tileSize > 200)) return Fail(error, "tile size must be 16..200");
  if (in.maxObstacles < 1) return Fail(error, "maxObstacles must be at least 1");
  return true;
}

// Converts metres to cells. For radius 0.5, height 1.75 and climb 0.45 with automatic sizes, cs is
// 0.25 and ch is 0.1, so the height is 18 cells, the climb 4 and the radius 2. The border is then
// 5 cells, the heightfield 48 + 2 * 5 = 58 cells wide and a tile 12 m across.
Grid MakeGrid(const NavMeshBuildInput& in) {
  Grid g;
  rcConfig& c = g.cfg;
  c.cs = in.cellSize > 0 ? in.cellSize : std::clamp(in.agentRadius * 0.5f, 0.1f, 0.3f);
  c.ch = in.cellHeight > 0 ? in.cellHeight : std::min(c.cs * 0.5f, 0.1f);
  c.walkableSlopeAngle = in.agentSlope;
  // Height and radius round up and climb rounds down, so rounding to cells never lets an agent
  // through a gap, under a ceiling or up a step that its real size would not allow. Recast needs a
  // walkable height of at least 3 cells.
  c.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / c.ch)));
  c.walkableClimb = static_cast<int>(std::floor(in.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(in.agentRadius / c.cs));
  c.maxSimplificationError = kMaxSimplificationError;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = in.tileSize > 0 ? in.tileSize : kDefaultTileSize;
  // The border lets a tile see its neighbours' geometry. Erosion reaches walkableRadius cells
  // inwards, so without this margin it would treat the tile edge as a wall and leave a gap between
  // tiles.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  rcCalcBounds(&in.vertices[0].x, static_cast<int>(in.vertices.size()), c.bmin, c.bmax);
  c.bmin[1] -= 0.5f * c.ch;     // puts the lowest level (the sea) mid-cell: see AreaFlagsProcess
  c.bmax[1] += in.agentHeight;  // headroom above the highest floor
  int gw = 0, gh = 0;
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &gw, &gh);
  // Rounds up so that a partly covered last tile counts: 100 cells at 48 per tile give (100 + 47)
  // / 48 = 3 tiles.
  g.tilesX = (gw + c.tileSize - 1) / c.tileSize;
  g.tilesZ = (gh + c.tileSize - 1) / c.tileSize;
  g.tileWorld = c.tileSize * c.cs;
  return g;
}

// Recast area per triangle: our area + 1 where the slope allows standing, else none. The test
// uses |normal.y| so either winding works.
std::vector<unsigned char> TriangleAreas(const NavMeshBuildInput& in, float slopeDegrees) {
  // A unit normal's y is the cosine of the slope, so a limit of 45 degrees accepts |y| of about
  // 0.707 and more.
  const float minUp = std::cos(slopeDegrees * math::kDeg2Rad);
  const size_t n = in.triangles.size() / 3;
  std::vector<unsigned char> out(n, RC_NULL_AREA);
  for (size_t t = 0; t < n; ++t) {
    // Such a triangle keeps the null area but is still binned and rasterised, so it stays solid
    // and blocks the floor it stands on.
    if (in.areas[t] == NavArea::NotWalkable) continue;
    const Vector3& a = in.vertices[static_cast<size_t>(in.triangles[t * 3])];
    const Vector3& b = in.vertices[static_cast<size_t>(in.triangles[t * 3 + 1])];
    const Vector3& c = in.vertices[static_cast<size_t>(in.triangles[t * 3 + 2])];
    const Vector3 nrm = glm::cross(b - a, c - a);
    const float len = glm::length(nrm);
    // Skipping these also avoids dividing by a zero length below.
    if (len <= 1e-12f) continue;  // degenerate
    if (std::fabs(nrm.y) / len >= minUp) out[t] = ToRecastArea(in.areas[t]);
  }
  return out;
}

// Triangle lists per tile (compressed rows): tile i holds bins[start[i] .. start[i+1]).
struct TileBins {
  std::vector<int> start, tris;
};

TileBins BinTriangles(const NavMeshBuildInput& in, const Grid& g) {
  const rcConfig& c = g.cfg;
  const float border = c.borderSize * c.cs;
  const size_t n = in.triangles.size() / 3;
  // Finds the tiles whose bordered area the triangle's bounding box touches. With 12 m tiles, a
  // 1.25 m border and the level starting at 0, a triangle from x = 11.5 to 11.8 gives floor(10.25
  // / 12) = 0 and floor(13.05 / 12) = 1, so it lands in both tiles. The clamps keep the border
  // from reaching past the grid.
  auto range = [&](size_t t, int* x0, int* x1, int* z0, int* z1) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const Vector3& v = in.vertices[static_cast<size_t>(in.triangles[t * 3 + static_cast<size_t>(k)])];
      lo[0] = std::min(lo[0], v.x), hi[0] = std::max(hi[0], v.x);
      lo[1] = std::min(lo[1], v.z), hi[1] = std::max(hi[1], v.z);
    }
    *x0 = std::max(0, static_cast<int>(std::floor((lo[0] - c.bmin[0] - border) / g.tileWorld)));
    *x1 = std::min(g.tilesX - 1, static_cast<int>(std::floor((hi[0] - c.bmin[0] + border) / g.tileWorld)));
    *z0 = std::max(0, static_cast<int>(std::floor((lo[1] - c.bmin[2] - border) / g.tileWorld)));
    *z1 = std::min(g.tilesZ - 1, static_cast<int>(std::floor((hi[1] - c.bmin[2] + border) / g.tileWorld)));
  };
  TileBins bins;
  bins.start.assign(static_cast<size_t>(g.tilesX * g.tilesZ) + 1, 0);
  // A counting sort in two passes: the first counts each tile's triangles one slot to the right,
  // the second turns the counts into offsets and writes the indices. Both passes must compute the
  // same ranges, or the second would write outside a tile's share.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int> fill;
    if (pass == 1) {
      // Running sum: three tiles with 2, 0 and 3 triangles hold {0, 2, 0, 3} after the first pass
      // and {0, 2, 2, 5} here, so the middle tile is an empty range.
      for (size_t i = 1; i < bins.start.size(); ++i) bins.start[i] += bins.start[i - 1];
      bins.tris.resize(static_cast<size_t>(bins.start.back()));
      // One write cursor per tile, copied from the starts so that `start` itself stays intact for
      // the readers. Triangles are visited in index order, which keeps each tile's list in that
      // order too.
      fill.assign(bins.start.begin(), bins.start.end() - 1);
    }
    for (size_t t = 0; t < n; ++t) {
      int x0, x1, z0, z1;
      range(t, &x0, &x1, &z0, &z1);
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
          const size_t tile = static_cast<size_t>(z) * static_cast<size_t>(g.tilesX) + static_cast<size_t>(x);
          if (pass == 0)
            ++bins.start[tile + 1];
          else
            bins.tris[static_cast<size_t>(fill[tile]++)] = static_cast<int>(t);
        }
    }
  }
  return bins;
}

// Voxelises one tile and appends its walkable layers to `out`.
bool RasterizeTile(const NavMeshBuildInput& in, const std::vector<unsigned char>& triAreas, const TileBins& bins,
                   const Grid& g, int tx, int tz, dtTileCacheCompressor* comp, std::vector<LayerBlob>* out,
                   std::string* error) {
  const size_t tile = static_cast<size_t>(tz) * static_cast<size_t>(g.tilesX) + static_cast<size_t>(tx);
  const int first = bins.start[tile], last = bins.start[tile + 1];
  // A tile that no triangle reaches is a success with no layers, not an error.
  if (first == last) return true;

  // Moves the box to this tile plus its border. Tile 1 with 12 m tiles and a 1.25 m border spans
  // 10.75 to 25.25, which is 58 cells of 0.25 m and matches c.width. The vertical bounds stay
  // those of the whole level, so heights fall on the same steps in all tiles and neighbours meet.
  rcConfig c = g.cfg;
  c.bmin[0] = g.cfg.bmin[0] + tx * g.tileWorld - c.borderSize * c.cs;
  c.bmin[2] = g.cfg.bmin[2] + tz * g.tileWorld - c.borderSize * c.cs;
  c.bmax[0] = g.cfg.bmin[0] + (tx + 1) * g.tileWorld + c.borderSize * c.cs;
  c.bmax[2] = g.cfg.bmin[2] + (tz + 1) * g.tileWorld + c.borderSize * c.cs;

  // The triangles are gathered per tile, but their indices still refer to the full vertex array,
  // which is passed whole below.
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(static_cast<size_t>(last - first) * 3);
  areas.reserve(static_cast<size_t>(last - first));
  for (int i = first; i < last; ++i) {
    const size_t t = static_cast<size_t>(bins.tris[static_cast<size_t>(i)]);
    tris.insert(tris.end(), &in.triangles[t * 3], &in.triangles[t * 3] + 3);
    areas.push_back(triAreas[t]);
  }

  rcContext ctx(false);
  RecastScratch rs;
  rs.solid = rcAllocHeightfield();
  rs.chf = rcAllocCompactHeightfield();
  rs.layers = rcAllocHeightfieldLayerSet();
  if (!rs.solid || !rs.chf || !rs.layers) return Fail(error, "out of memory");
  if (!rcCreateHeightfield(&ctx, *rs.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
    return Fail(error, "could not create a heightfield");
  if (!rcRasterizeTriangles(&ctx, &in.vertices[0].x, static_cast<int>(in.vertices.size()), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *rs.solid, c.walkableClimb))
    return Fail(error, "could not rasterise triangles");
  // The order matters: this pass can make low spans such as kerbs walkable again, while the two
  // after it take walkability away from ledges and from spots without headroom. Run last, it could
  // undo what they removed.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *rs.solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *rs.solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *rs.solid);
  if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *rs.solid, *rs.chf))
    return Fail(error, "could not build a compact heightfield");
  // Pulls the floor back from walls and edges by the agent radius, so the finished mesh describes
  // where an agent's centre may be and path queries can treat it as a point.
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *rs.chf)) return Fail(error, "could not erode");
  if (!rcBuildHeightfieldLayers(&ctx, *rs.chf, c.borderSize, c.walkableHeight, *rs.layers))
    return Fail(error, "could not build heightfield layers");

  // Floors that lie above one another, such as a bridge and the ground below it, come out as
  // separate layers of the same tile, told apart by tlayer.
  for (int i = 0; i < rs.layers->nlayers; ++i) {
    const rcHeightfieldLayer& layer = rs.layers->layers[i];
    dtTileCacheLayerHeader h{};
    h.magic = DT_TILECACHE_MAGIC;
    h.version = DT_TILECACHE_VERSION;
    h.tx = tx;
    // The tile cache calls its second grid axis y; in the world it is z.
    h.ty = tz;
    h.tlayer = i;
    dtVcopy(h.bmin, layer.bmin);
    dtVcopy(h.bmax, layer.bmax);
    h.width = static_cast<unsigned char>(layer.width);
    h.height = static_cast<unsigned char>(layer.height);
    h.minx = static_cast<unsigned char>(layer.minx);
    h.maxx = static_cast<unsigned char>(layer.maxx);
    h.miny = static_cast<unsigned char>(layer.miny);
    h.maxy = static_cast<unsigned char>(layer.maxy);
    h.hmin = static_cast<unsigned short>(layer.hmin);
    h.hmax = static_cast<unsigned short>(layer.hmax);
    LayerBlob blob;
    if (dtStatusFailed(dtBuildTileCacheLayer(comp, &h, layer.heights, layer.areas, layer.cons, &blob.data, &blob.size)))
      return Fail(error, "could not store a tile layer");
    // The blob now belongs to `out`. If a later layer of this tile fails, those already added stay
    // there for RasterizeAll to free.
    out->push_back(blob);
  }
  return true;
}

// Voxelises every tile on a few threads. Layers come back in tile order whatever the thread
// timing, so the mesh (and every path on it) is the same on every run.
bool RasterizeAll(const NavMeshBuildInput& in, const std::vector<unsigned char>& triAreas, const TileBins& bins,
                  const Grid& g, dtTileCacheCompressor* comp, std::vector<LayerBlob>* out, std::string* error) {
  const int tiles = g.tilesX * g.tilesZ;
  // Each tile has its own slot and is claimed by one thread, so the workers fill these lists
  // without a lock.
  std::vector<std::vector<LayerBlob>> perTile(static_cast<size_t>(tiles));
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  auto work = [&] {
    std::string err;
    // Fetching the number and advancing the counter is one atomic step, so no two threads get the
    // same tile. After a failure the other threads finish the tile they are on and then stop.
    for (int t = next++; t < tiles && !failed; t = next++) {
      if (RasterizeTile(in, triAreas, bins, g, t % g.tilesX, t / g.tilesX, comp, &perTile[static_cast<size_t>(t)],
                        &err))
        continue;
      failed = true;
      // Several tiles may fail at once; the lock keeps their writes to the shared message apart,
      // and the last one written stays.
      std::lock_guard<std::mutex> lock(errorMutex);
      *error = err;
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxBuildThreads);
  std::vector<std::thread> pool;
  // Starts at 1 because the caller works as well. With 16 cores and 5 tiles, the cap gives 8
  // threads, the tile count lowers that to 5, and 4 are started here.
  for (int i = 1; i < std::min(threads, tiles); ++i) pool.emplace_back(work);
  work();
  // The join must come before perTile, `failed` and *error are read or go out of scope, since the
  // workers hold references to them.
  for (std::thread& t : pool) t.join();
  for (auto& v : perTile)
    for (LayerBlob& b : v) {
      if (failed)
        dtFree(b.data);
      else
        out->push_back(b);
    }
  return !failed;
}

// The voxelised layers of the last few inputs, so a level started again (or the menu's coast
// after a level) takes them instead of voxelising the same geometry again. Only a bit-for-bit
// equal input matches, and the layers are the same bytes, so the mesh is the same. The mesh
// tiles the layers first built into are kept too: added again in the order they were built,
// they give the same tiles, polygon refs and links as building them again.
class LayerCache {
 public:
  using Bytes = std::vector<unsigned char>;

  // The layers (and the built tiles, when known) for this input; false when it is not kept.
  bool Take(const NavMeshBuildInput& in, std::vector<LayerBlob>* out, std::vector<Bytes>* tiles) {
    // Hands out fresh copies from Detour's allocator, because the tile cache takes ownership of
    // the layers it is given and frees them itself.
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!Same(entries_[i].input, in)) continue;
      for (const auto& bytes : entries_[i].blobs) {
        LayerBlob b;
        b.size = static_cast<int>(bytes.size());
        b.data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
        std::memcpy(b.data, bytes.data(), bytes.size());
        out->push_back(b);
      }
      *tiles = entries_[i].tiles;
      // Moves the hit to the front and shifts the newer ones back by one: with A B C D and a hit
      // on C, the order becomes C A B D. It comes after the copying because index i names a
      // different entry afterwards.
      std::rotate(entries_.begin(), entries_.begin() + static_cast<long>(i), entries_.begin() + static_cast<long>(i) + 1);
      return true;
    }
    return false;
  }
  // Must run while the caller still owns the layers, before they go to the tile cache. The bytes
  // are copied before the lock is taken, which keeps the locked part short. A fifth entry pushes
  // out the one unused for longest.
  void Keep(const NavMeshBuildInput& in, const std::vector<LayerBlob>& layers) {
    Entry e{in, {}, {}};
    for (const LayerBlob& b : layers) e.blobs.emplace_back(b.data, b.data + b.size);
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.insert(entries_.begin(), std::move(e));
    if (entries_.size() > kEntries) entries_.pop_back();
  }
  // The tiles just built from this input's layers, in the order they were added (a fresh
  // mesh hands out tile slots in order, so that is slot order).
  void KeepTiles(const NavMeshBuildInput& in, const dtNavMesh& mesh) {
    // Must run before an obstacle is carved into the mesh, or the carved tiles would be handed to
    // later builds. If the entry has been pushed out in the meantime, the copies are simply
    // dropped.
    std::vector<Bytes> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
      const dtMeshTile* t = mesh.getTile(i);
      if (t && t->header) tiles.emplace_back(t->data, t->data + t->dataSize);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_)
      if (Same(e.input, in)) {
        e.tiles = std::move(tiles);
        return;
      }
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
  }

 private:
  static constexpr size_t kEntries = 4;  // the menu's coast and a few levels
  struct Entry {
    NavMeshBuildInput input;
    std::vector<Bytes> blobs;
    std::vector<Bytes> tiles;  // empty until built once
  };
  template <class T>
  static bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty test keeps memcmp from being given a null pointer.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
  }
  // Floats are compared by their bits, so 0.0 and -0.0 count as different, which costs at most a
  // needless rebuild. maxObstacles is left out because it sizes the tile cache's obstacle pool and
  // changes neither layers nor tiles. An input field that comes to affect voxelising or tile
  // building has to be added here, or stale layers would be reused.
  static bool Same(const NavMeshBuildInput& a, const NavMeshBuildInput& b) {
    auto bits = [](float f) {
      uint32_t u;
      std::memcpy(&u, &f, sizeof u);
      return u;
    };
    return SameBytes(a.vertices, b.vertices) && SameBytes(a.triangles, b.triangles) && SameBytes(a.areas, b.areas) &&
           bits(a.agentRadius) == bits(b.agentRadius) && bits(a.agentHeight) == bits(b.agentHeight) &&
           bits(a.agentClimb) == bits(b.agentClimb) && bits(a.agentSlope) == bits(b.agentSlope) &&
           bits(a.cellSize) == bits(b.cellSize) && bits(a.cellHeight) == bits(b.cellHeight) && a.tileSize == b.tileSize;
  }
  std::mutex mutex_;
  std::vector<Entry> entries_;  // most recent first
};

LayerCache& Layers() {
  static auto* cache = new LayerCache();  // never freed: the process keeps it to the end
  return *cache;
}

// Adds tiles kept from an earlier build of the same input to a fresh mesh.
bool AddBuiltTiles(const std::vector<LayerCache::Bytes>& tiles, dtNavMesh* mesh) {
  for (const LayerCache::Bytes& bytes : tiles) {
    auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, bytes.data(), bytes.size());
    // On success the mesh owns the copy and frees it; on failure it is still ours. Passing 0 as
    // the last ref lets the mesh choose the slot, which is why the order of the tiles decides
    // their refs.
    if (dtStatusFailed(mesh->addTile(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      return false;
    }
  }
  return true;
}

// The smallest number of bits that can number `count` items: 1 gives 0, 5 gives 3 and 8 gives 3.
int BitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

void WorldBuilder::ClearLayerCache() { Layers().Clear(); }

std::unique_ptr<NavWorld> WorldBuilder::Build(const NavMeshBuildInput& in, std::string* error) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!Validate(in, error)) return nullptr;
  const Grid g = MakeGrid(in);
  // The border counts on both sides: with tileSize 200, a radius of 24 cells gives 200 + 2 * 27 =
  // 254 and passes, while 25 cells give 256 and are refused.
  if (g.cfg.width > 255) {
    *error = "tile plus border exceeds 255 cells: lower tileSize";
    return nullptr;
  }
  // Created before the voxelising because the layers are packed with its compressor. From here on,
  // each early return also destroys whatever the world already holds.
  auto world = std::make_unique<NavWorld>();

  std::vector<LayerBlob> layers;
  std::vector<LayerCache::Bytes> builtTiles;
  if (!Layers().Take(in, &layers, &builtTiles)) {
    const std::vector<unsigned char> triAreas = TriangleAreas(in, in.agentSlope);
    const TileBins bins = BinTriangles(in, g);
    if (!RasterizeAll(in, triAreas, bins, g, &world->compressor_, &layers, error)) return nullptr;
    Layers().Keep(in, layers);
  }
  // Until the tile cache accepts them the layers are plain pointers that no destructor frees, so
  // an error return before that point has to call this.
  auto freeLayers = [&] {
    for (LayerBlob& b : layers) dtFree(b.data);
    layers.clear();
  };
  if (layers.empty()) {
    *error = "no walkable surface";
    return nullptr;
  }

  // Each layer becomes a mesh tile of its own, so the layer count decides how many tile bits are
  // needed.
  const int tileBits = BitsFor(static_cast<int>(layers.size()));
  if (tileBits > 20) {
    freeLayers();
    *error = fmt::format("{} tile layers is too many: raise cellSize or tileSize", layers.size());
    return nullptr;
  }
  // Detour packs salt, tile and polygon numbers into a 32-bit ref and wants at least 10 bits of
  // salt, which leaves 22 to share. 300 layers take 9 bits and leave 13, or 8192 polygons per
  // tile; 40 layers take 6 and leave 16.
  const int polyBits = std::min(22 - tileBits, 16);

  dtTileCacheParams tcp{};
  dtVcopy(tcp.orig, g.cfg.bmin);
  tcp.cs = g.cfg.cs;
  tcp.ch = g.cfg.ch;
  // The tile size without the border, which Recast strips when it builds the layers.
  tcp.width = g.cfg.tileSize;
  tcp.height = g.cfg.tileSize;
  tcp.walkableHeight = in.agentHeight;
  tcp.walkableRadius = in.agentRadius;
  tcp.walkableClimb = in.agentClimb;
  tcp.maxSimplificationError = kMaxSimplificationError;
  tcp.maxTiles = static_cast<int>(layers.size());
  tcp.maxObstacles = in.maxObstacles;

  dtNavMeshParams np{};
  dtVcopy(np.orig, g.cfg.bmin);
  np.tileWidth = g.tileWorld;
  np.tileHeight = g.tileWorld;
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << polyBits;

  world->cache_ = dtAllocTileCache();
  world->mesh_ = dtAllocNavMesh();
  world->query_ = dtAllocNavMeshQuery();
  // The mesh is initialised before the query, which is bound to it. The cache keeps pointers to
  // the allocator, compressor and process hook, so these are members of the same world and outlive
  // it.
  if (!world->cache_ || !world->mesh_ || !world->query_ ||
      dtStatusFailed(world->cache_->init(&tcp, &world->allocator_, &world->compressor_, &world->process_)) ||
      dtStatusFailed(world->mesh_->init(&np)) || dtStatusFailed(world->query_->init(world->mesh_, kQueryNodes))) {
    freeLayers();
    *error = "could not initialise the Detour mesh";
    return nullptr;
  }
  // The layers are needed even when finished mesh tiles are at hand, since the cache rebuilds
  // tiles from them when an obstacle changes. An accepted layer belongs to the cache.
  for (LayerBlob& b : layers) {
    if (dtStatusFailed(world->cache_->addTile(b.data, b.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(b.data);
    b.data = nullptr;
  }
  layers.clear();
  // No kept tiles means either a new input or one whose earlier build stopped after its layers
  // were kept; both build the tiles here.
  if (!builtTiles.empty()) {
    if (!AddBuiltTiles(builtTiles, world->mesh_)) {
      *error = "could not add a kept tile";
      return nullptr;
    }
  } else {
    // The fixed row-by-row order settles which slot each tile gets, and so its polygon refs.
    for (int z = 0; z < g.tilesZ; ++z)
      for (int x = 0; x < g.tilesX; ++x)
        if (dtStatusFailed(world->cache_->buildNavMeshTilesAt(x, z, world->mesh_))) {
          *error = fmt::format("could not build tile {},{}", x, z);
          return nullptr;
        }
    Layers().KeepTiles(in, *world->mesh_);
  }

  const dtNavMesh* mesh = world->mesh_;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh->getTile(i);
    if (!t || !t->header || t->header->polyCount == 0) continue;
    ++world->tileCount_;
    world->polyCount_ += t->header->polyCount;
  }
  // Layers can exist and still produce no polygon, so this is checked again after the build.
  if (world->polyCount_ == 0) {
    *error = "no walkable surface";
    return nullptr;
  }

  WorldSettings& s = world->settings_;
  s.agentRadius = in.agentRadius;
  s.agentHeight = in.agentHeight;
  s.agentClimb = in.agentClimb;
  s.cellSize = g.cfg.cs;
  s.cellHeight = g.cfg.ch;
  s.boundsMin = V(g.cfg.bmin);
  s.boundsMax = V(g.cfg.bmax);
  // Half the width of the box that Locate searches. It is at least four cells so that a thin agent
  // still finds the mesh despite voxel rounding: radius 0.1 with the automatic 0.1 m cell gives
  // 0.4 rather than 0.2, while radius 1 with 0.3 m cells gives 2.
  const float across = std::max(2.0f * in.agentRadius, 4.0f * g.cfg.cs);
  world->placementExtents_[0] = world->placementExtents_[2] = across;
  world->placementExtents_[1] = in.agentHeight;
  world->buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return world;
}

}  // namespace engine::nav
