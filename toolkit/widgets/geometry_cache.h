// One widget's quads (vertices, texture coordinates, colours; 4 vertices per quad) and their
// copy in its pane's space, ready to be appended to the pane's shared streams.
#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "toolkit/fast_list.h"

class GeometryCache {
 public:
  // In the widget's own space. uvs and cols hold one entry per vertex.
  FastList<engine::Vector3> verts;
  FastList<engine::Vector2> uvs;
  FastList<engine::Color32> cols;
  // verts in pane space, made by ApplyTransform.
  FastList<engine::Vector3> mRtpVerts;
  // Shared by every vertex, in pane space; the tangent's w is -1.
  engine::Vector3 mRtpNormal;
  engine::Vector4 mRtpTan;

  bool hasVertices() const { return verts.size > 0; }
  // True once ApplyTransform has run on the current verts (same count, at least one).
  bool hasTransformed() const { return mRtpVerts.size > 0 && mRtpVerts.size == verts.size; }

  // Empties all four lists; their buffers are kept for the next fill.
  void Clear();
  // Rebuilds mRtpVerts, mRtpNormal and mRtpTan from verts with the widget-to-pane matrix.
  // With no vertices it only empties mRtpVerts.
  void ApplyTransform(const engine::Matrix4x4& widgetToPanel);
  // Appends every transformed vertex with its uv and colour; with n, also the normal per
  // vertex, and the tangent to t when t is given too. Nothing before ApplyTransform.
  void WriteToBuffers(FastList<engine::Vector3>& v, FastList<engine::Vector2>& u,
                      FastList<engine::Color32>& c, FastList<engine::Vector3>* n,
                      FastList<engine::Vector4>* t) const;
};
