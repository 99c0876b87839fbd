// The engine's one batching rule and flush: consecutive draws that share a material state
// and texture merge into one draw call. The render pass and the canvas renderer both
// batch this way; a new batcher uses these two rather than its own.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/matrix4x4.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"

namespace engine {

// True when draws with these states may share one call.
bool SameDrawState(const Material& a, const Texture* aTexture, const Material& b,
                   const Texture* bTexture);

// A batch inside a geometry: its vertices, and its indices, which count from firstVertex.
struct BatchRange {
  uint32_t firstVertex = 0;
  uint32_t vertexCount = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// One draw call of the batch. A per-vertex array of the geometry that does not cover the
// range (uv2 of the canvas, normals of sprites) goes to the device empty, and the device
// fills in its default. The lighting reaches lit shaders only.
void DrawBatch(RenderDevice& device, const Material& material, const Texture* texture,
               const Matrix4x4& viewProjection, const RenderGeometry& geometry,
               const BatchRange& range, std::span<const Renderer* const> sources = {},
               const SceneLighting& lighting = {});

}  // namespace engine
