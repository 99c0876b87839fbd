/*
 * Turns a widget's own vertices into a pane-space copy and appends that copy to the caller's
 * streams. After verts change, ApplyTransform must run before WriteToBuffers, which takes its
 * positions from the copy.
 */
#include "toolkit/widgets/geometry_cache.h"

void GeometryCache::Clear() {
  verts.Clear();
  uvs.Clear();
  cols.Clear();
  mRtpVerts.Clear();
}

void GeometryCache::ApplyTransform(const engine::Matrix4x4& widgetToPanel) {
  // Emptied before the size check, so that a widget without vertices keeps no old copy.
  mRtpVerts.Clear();
  if (verts.size == 0) return;
  for (int32_t i = 0; i < verts.size; ++i) {
    mRtpVerts.Add(widgetToPanel.MultiplyPoint3x4(verts[i]));
  }
  mRtpNormal = widgetToPanel.MultiplyVector(engine::Vector3(0.0f, 0.0f, -1.0f)).normalized();
  mRtpTan = engine::Vector4(
      widgetToPanel.MultiplyVector(engine::Vector3(1.0f, 0.0f, 0.0f)).normalized(), -1.0f);
}

void GeometryCache::WriteToBuffers(FastList<engine::Vector3>& v, FastList<engine::Vector2>& u,
                                   FastList<engine::Color32>& c, FastList<engine::Vector3>* n,
                                   FastList<engine::Vector4>* t) const {
  // The count comes from the copy, so uvs and cols must hold at least as many entries.
  const int32_t count = mRtpVerts.size;
  if (count == 0) return;
  // Whole ranges: a refill writes every widget of its draw call.
  v.AddRange(mRtpVerts.buffer->data(), count);
  u.AddRange(uvs.buffer->data(), count);
  c.AddRange(cols.buffer->data(), count);
  if (n != nullptr) {
    n->AddRepeated(mRtpNormal, count);
    if (t != nullptr) t->AddRepeated(mRtpTan, count);
  }
}
