// UIBatchDrawCall: the quads of a run of widgets that share one pane and one material, as
// one mesh drawn with one material. It lives on an object of its own that follows the
// pane's transform, uploads into two meshes in turn, and draws with a private copy of the
// widgets' material, which it switches to the shader's clipped variant (" (AlphaClip)" or
// " (SoftClip)") and feeds the pane's clip rectangle when the pane clips.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/fast_list.h"

class UIPane;

class UIBatchDrawCall : public engine::Behaviour {
 public:
  enum class Clipping { None = 0, AlphaClip = 2, SoftClip = 3 };

  // Every draw call of every pane, in creation order; entries read as none once destroyed.
  static inline FastList<engine::Ref<UIBatchDrawCall>> list;

  // Draws the draw call's mesh. Transparent draws of one queue are ordered by the distance
  // of their sort point; every draw call of a pane sorts at the pane's origin, so that
  // among them the creation order, which a full rebuild makes the widget order, decides.
  class Renderer : public engine::MeshRenderer {
   public:
    engine::Vector3 SortPoint() const override;
  };

  UIPane* panel() const { return mPanel.get(); }
  void SetPanel(UIPane* pane);
  bool isDirty() const { return mDirty; }
  void SetDirty(bool value) { mDirty = value; }
  int renderQueue() const { return mRenderQueue; }
  // Ignored: the queue stays the base material's.
  void SetRenderQueue(int value) { (void)value; }
  int finalRenderQueue() const;
  const std::shared_ptr<engine::Material>& baseMaterial() const { return mSharedMat; }
  void SetBaseMaterial(std::shared_ptr<engine::Material> value) { mSharedMat = std::move(value); }
  const std::shared_ptr<engine::Material>& dynamicMaterial() const { return mMat; }
  std::shared_ptr<engine::Texture> mainTexture() const;
  void SetMainTexture(std::shared_ptr<engine::Texture> value);
  int triangles() const;
  bool isClipped() const { return mClipping != Clipping::None; }
  Clipping clipping() const { return mClipping; }
  void SetClipping(Clipping value);
  const engine::Vector4& clipRange() const { return mClipRange; }
  void SetClipRange(const engine::Vector4& value) { mClipRange = value; }
  const engine::Vector2& clipSoftness() const { return mClipSoftness; }
  void SetClipSoftness(const engine::Vector2& value) { mClipSoftness = value; }
  // The mesh shown last (none before the first upload).
  const std::shared_ptr<engine::Mesh>& currentMesh() const { return mCurrent; }

  std::shared_ptr<engine::Mesh> GetMesh(bool& rebuildIndices, int count);
  void RebuildMaterial();
  void UpdateMaterials();
  // Uploads the streams (4 vertices per quad; normals and tangents may be none).
  void Set(const FastList<engine::Vector3>& v, const FastList<engine::Vector3>* n,
           const FastList<engine::Vector4>* t, const FastList<engine::Vector2>& u,
           const FastList<engine::Color32>& c);
  // Renews the material copy when asked to and passes the clip rectangle to it. Run once
  // per frame by the panes' update, after which nothing changes before drawing.
  void OnWillRenderObject();

  void Awake() override;
  void OnDestroy() override;

  // Forgets every draw call (tests start each world afresh).
  static void ResetForTests() { list.Release(); }

 private:
  void ClearShownMesh();

  std::shared_ptr<engine::Material> mSharedMat;
  std::shared_ptr<engine::Mesh> mMesh0;
  std::shared_ptr<engine::Mesh> mMesh1;
  std::shared_ptr<engine::Mesh> mCurrent;
  Clipping mClipping = Clipping::None;
  Clipping mUnsupported = Clipping::None;
  engine::Vector4 mClipRange = engine::Vector4(0, 0, 0, 0);
  engine::Vector2 mClipSoftness = engine::Vector2(0, 0);
  std::shared_ptr<engine::Material> mMat;
  std::vector<uint32_t> mIndices;
  bool mDirty = false;
  bool mReset = true;
  bool mEven = true;
  int mRenderQueue = 0;
  engine::Ref<UIPane> mPanel;
};
