// UIPane: the layer that owns the widgets below it (each widget belongs to its nearest
// ancestor pane). A pane has a depth (panes of lower depth draw first), an alpha that
// multiplies its widgets' alpha, an optional clip rectangle with soft edges, and the camera
// that renders its layer. Once per frame, after every Update, the enabled pane of lowest
// depth does the work for all panes: it refreshes their matrices and layers, asks every
// widget for its geometry, then either rebuilds every batched draw call or refills the
// dirty ones. Being a UILayer, its isEnabled also gates the input of the components below.
//
// Filling uses static shared streams: it is not reentrant, so never call Refresh from
// inside a widget's OnFill or a pane's onChange.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "toolkit/fast_list.h"
#include "toolkit/widgets/ui_batch_draw_call.h"
#include "toolkit/widgets/ui_layer.h"

namespace engine {
class Camera;
class Material;
class Transform;
}  // namespace engine

class UIWidget;

class UIPane : public UILayer {
 public:
  using OnChangeDelegate = std::function<void()>;

  // Every enabled pane, sorted by depth.
  static inline FastList<engine::Ref<UIPane>> instances;

  OnChangeDelegate onChange;
  // Scene fields.
  bool showInPanelTool = true;
  bool generateNormals = false;
  // The widgets never move relative to the pane: a moved transform recomputes nothing.
  bool widgetsAreStatic = false;
  bool cullWhileDragging = false;
  UIBatchDrawCall::Clipping mClipping = UIBatchDrawCall::Clipping::None;
  // Centre x, centre y, width, height in pane space; a width or height of 0 is the screen's.
  engine::Vector4 mClipRange = engine::Vector4(0, 0, 0, 0);
  engine::Vector2 mClipSoftness = engine::Vector2(40, 40);
  int mDepth = 0;
  float mAlpha = 1;

  engine::Matrix4x4 worldToLocal = engine::Matrix4x4::identity();

  float alpha() const { return mAlpha; }
  // Clamped to 0..1; a new alpha refills this pane's widgets.
  void SetAlpha(float value);
  int depth() const { return mDepth; }
  // A new depth rebuilds every pane's draw calls and sorts `instances` again.
  void SetDepth(int value);
  static int CompareFunc(const UIPane* a, const UIPane* b);
  int drawCallCount() const;
  void SetAlphaRecursive(float value, bool rebuildList);
  UIBatchDrawCall::Clipping clipping() const { return mClipping; }
  void SetClipping(UIBatchDrawCall::Clipping value);
  const engine::Vector4& clipRange() const { return mClipRange; }
  // Moving the clip rectangle keeps widgets unculled until 0.15 s after the last move.
  void SetClipRange(const engine::Vector4& value);
  const engine::Vector2& clipSoftness() const { return mClipSoftness; }
  void SetClipSoftness(const engine::Vector2& value);
  engine::Camera* camera() const { return mCam.get(); }

  bool IsVisible(const std::array<engine::Vector3, 4>& worldCorners);
  bool IsVisible(const engine::Vector3& worldPoint);
  bool IsVisible(UIWidget* widget);

  // Requests a full rebuild of every pane's draw calls in this frame's update.
  static void SetDirty() { mFullRebuild = true; }
  UIBatchDrawCall* GetDrawCall(int index, const std::shared_ptr<engine::Material>& mat);
  static void DestroyDrawCall(UIBatchDrawCall* dc, int index);
  void UpdateTransformMatrix();
  void UpdateDrawcalls();
  void UpdateLayers();
  void UpdateWidgets();
  // A full rebuild now, outside the frame's update.
  static void Refresh();

  virtual engine::Vector3 CalculateConstrainOffset(const engine::Vector2& min,
                                                   const engine::Vector2& max);
  // Moves the target into the clip rectangle. Only immediate moves exist: immediate false
  // with the target outside throws std::logic_error.
  bool ConstrainTargetToBounds(engine::Transform* target, engine::Bounds& targetBounds,
                               bool immediate);
  bool ConstrainTargetToBounds(engine::Transform* target, bool immediate);

  static void SetChildLayer(engine::Transform* t, int layer);
  // The pane of the transform or its nearest ancestor. Without one, and unless the
  // transform is itself a root, a pane is added to the root (createIfMissing).
  static UIPane* Find(engine::Transform* trans, bool createIfMissing = true);

  // Rebuilds every draw call from the sorted widget list.
  static void Fill();
  // Refills one draw call from its widgets; false when they have no vertices left.
  static bool Fill(UIBatchDrawCall* dc);
  void SubmitDrawCall(UIBatchDrawCall* dc);
  // Empties the shared geometry streams once their contents went to a draw call.
  static void ClearBuffers();

  void OnEnableCore() override;
  void OnStartCore() override;
  void LateUpdate() override;
  void OnDisable() override;

  // Forgets every pane and the shared streams (tests start each world afresh).
  static void ResetForTests();

 private:
  void MarkDrawCallsDirty();
  static void SortInstances();
  static void LateUpdateAll();

  static inline bool mFullRebuild = false;
  static inline FastList<engine::Vector3> mVerts;
  static inline FastList<engine::Vector3> mNorms;
  static inline FastList<engine::Vector4> mTans;
  static inline FastList<engine::Vector2> mUvs;
  static inline FastList<engine::Color32> mCols;

  engine::Ref<engine::Camera> mCam;
  int mLayer = -1;
  float mCullTime = 0;
  float mUpdateTime = 0;
  float mMatrixTime = 0;
  engine::Vector2 mMin;
  engine::Vector2 mMax;
  std::vector<engine::Ref<UIPane>> mChildPanels;
  bool mChildPanelsCached = false;
};
