// Private to the desktop renderer: shape meshes built on the CPU (positions and normals)
// and their GPU buffers. Unit shapes are built once; capsules per proportion; height fields
// and triangle meshes per renderer, rebuilt when its mesh version changes and dropped when
// the renderer is gone. Needs a current GL context except for the Build* functions.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine::gl {

struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz r g b a (a: skin mask)
  std::vector<uint32_t> indices;
};

MeshData BuildBox();                        // unit cube centred on the origin
MeshData BuildSphere(int slices, int stacks);  // diameter 1
MeshData BuildCapsule(float radius, float height, int slices, int stacks);  // along Y
MeshData BuildPlane();                      // 1 x 1 in XZ, normal +Y
MeshData BuildHeightField(const HeightField& field);
MeshData BuildTriangleMesh(const TriangleMesh& mesh);  // smooth normals
MeshData BuildModel(const Model& model);

// A big mesh is kept in chunks, each a run of its index buffer covering one cell of a grid over
// its XZ extent, so the renderer can skip the chunks out of view or out of the shadow's reach.
struct GpuMesh {
  struct Chunk {
    GLsizei first = 0, count = 0;  // indices
    Bounds bounds;                 // in the mesh's space
  };
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  std::vector<Chunk> chunks;  // at least one while count > 0
  uint64_t version = 0;
  void Upload(MeshData data);
  void Release();
};

// Reorders the triangles of `data` by grid cell and returns the cells' index runs; one chunk for
// a small mesh.
std::vector<GpuMesh::Chunk> ChunkByCell(MeshData& data);

class MeshCache {
 public:
  ~MeshCache() { Release(); }
  void Init();
  void Release();
  // The mesh to draw for a renderer, or nullptr when it has nothing to draw.
  const GpuMesh* For(const MeshRenderer& r);
  // Frees the meshes of renderers that no longer exist.
  void Prune();

 private:
  GpuMesh box_, sphere_, plane_;
  std::map<std::pair<int, int>, GpuMesh> capsules_;  // by radius and height in millimetres
  std::map<int64_t, GpuMesh> data_;                  // by renderer instance id
  struct SharedModel {
    std::weak_ptr<const Model> model;  // dropped once no renderer holds it
    GpuMesh mesh;
  };
  std::map<const Model*, SharedModel> models_;
};

}  // namespace engine::gl
