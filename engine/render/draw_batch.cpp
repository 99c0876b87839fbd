/*
 * Describes one batch of a shared geometry as a single draw command, whose arrays are views into
 * the geometry rather than copies.
 */
#include "engine/render/draw_batch.h"

#include <vector>

namespace engine {
namespace {

template <class T>
std::span<const T> Part(const std::vector<T>& all, uint32_t first, uint32_t count) {
  // Summed as size_t, which cannot wrap on 64-bit targets. A partly covered range also gives
  // nothing: 6 normals with first 4 and count 4 make 8 > 6, so the span is empty.
  if (static_cast<size_t>(first) + count > all.size()) return {};
  return std::span<const T>(all).subspan(first, count);
}

}  // namespace

bool SameDrawState(const Material& a, const Texture* aTexture, const Material& b,
                   const Texture* bTexture) {
  return aTexture == bTexture && a.SharesStateWith(b);
}

void DrawBatch(RenderDevice& device, const Material& material, const Texture* texture,
               const Matrix4x4& viewProjection, const RenderGeometry& geometry,
               const BatchRange& range, std::span<const Renderer* const> sources,
               const SceneLighting& lighting) {
  DrawCommand command;
  command.material = &material;
  // When null, GlDevice falls back to the material's main texture.
  command.texture = texture;
  command.viewProjection = viewProjection;
  command.positions = Part(geometry.positions, range.firstVertex, range.vertexCount);
  command.colors = Part(geometry.colors, range.firstVertex, range.vertexCount);
  command.uv = Part(geometry.uv, range.firstVertex, range.vertexCount);
  command.uv2 = Part(geometry.uv2, range.firstVertex, range.vertexCount);
  command.normals = Part(geometry.normals, range.firstVertex, range.vertexCount);
  command.lighting = lighting;
  // Passed on without rebasing, since the vertex spans already start at firstVertex: with
  // firstVertex 100, index 2 reads geometry.positions[102].
  command.indices = Part(geometry.indices, range.firstIndex, range.indexCount);
  command.sources = sources;
  device.Draw(command);
}

}  // namespace engine
