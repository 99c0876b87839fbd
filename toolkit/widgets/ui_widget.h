// UIWidget: the base of everything the widget toolkit draws: a width x height rectangle
// placed around a pivot on its object, with a colour, an alpha and a depth. A widget does
// not draw itself: the nearest UIPane among its ancestors asks it each frame to bring its
// quads up to date (UpdateGeometry) and batches them with its other widgets into draw calls.
// Subclasses fill their quads in OnFill.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "toolkit/fast_list.h"
#include "toolkit/widgets/geometry_cache.h"
#include "toolkit/widgets/pivot.h"
#include "toolkit/widgets/ui_component.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class UIPane;
class UIBatchDrawCall;

class UIWidget : public UIComponent {
 public:
  using Corners = std::array<engine::Vector3, 4>;

  // Every enabled widget: in the order they were enabled, until a pane's full rebuild
  // sorts it. Entries read as none once their widget is destroyed.
  static inline FastList<engine::Ref<UIWidget>> list;

  // Scene fields; change them in code through the properties, which mark the widget.
  engine::Color mColor = engine::Color::white();
  Pivot mPivot = Pivot::Center;
  int mWidth = 100;
  int mHeight = 100;
  int mDepth = 0;
  bool autoResizeBoxCollider = false;

  UIWidget();
  ~UIWidget() override;

  // Raised to minWidth / minHeight; a new size refits the collider and marks the widget.
  int width() const { return mWidth; }
  void SetWidth(int value);
  int height() const { return mHeight; }
  void SetHeight(int value);
  const engine::Color& color() const { return mColor; }
  void SetColor(const engine::Color& value);
  float alpha() const { return mColor.a; }
  void SetAlpha(float value);
  // alpha times the pane's alpha (the pane is looked up first when there is none).
  float finalAlpha();
  bool isVisible() { return mVisibleByPanel && finalAlpha() > 0.001f; }
  Pivot pivot() const { return mPivot; }
  // Keeps the rectangle where it is on screen: the transform moves by the difference.
  void SetPivot(Pivot value);
  engine::Vector2 pivotOffset() const;
  int depth() const { return mDepth; }
  // A new depth rebuilds every pane's draw calls.
  void SetDepth(int value);
  int raycastDepth();
  // The corners as bottom-left, top-left, top-right, bottom-right.
  Corners innerWorldCorners();
  bool hasVertices() const { return mGeom.hasVertices(); }
  // Looks the pane up when there is none.
  UIPane* panel();
  void SetPanel(UIPane* pane);
  engine::Vector2 relativeSize() const { return {1, 1}; }
  bool hasBoxCollider() const;
  UIBatchDrawCall* drawCall() const { return mDrawCall.get(); }
  void SetDrawCall(UIBatchDrawCall* dc);
  // The pane as last found, without looking one up.
  UIPane* panelIfAny() const { return mPanel.get(); }

  // Corners in the widget's own space and in world space, and their extent.
  virtual Corners localCorners();
  virtual engine::Vector2 localSize();
  virtual Corners worldCorners();
  // The material the widget's quads draw with; none draws nothing.
  virtual const std::shared_ptr<engine::Material>& material() const;
  // Throws std::logic_error unless a subclass has a material to set.
  virtual void SetMaterial(std::shared_ptr<engine::Material> value);
  virtual std::shared_ptr<engine::Texture> mainTexture() const;
  virtual void SetMainTexture(std::shared_ptr<engine::Texture> value);
  virtual void MarkAsChanged() { mChanged = true; }
  // Rounds the local position and makes the scale (+-1, +-1, 1).
  virtual void MakePixelPerfect();
  virtual int minWidth() const { return 2; }
  virtual int minHeight() const { return 2; }
  // Left, bottom, right, top insets of innerWorldCorners.
  virtual engine::Vector4 border() const { return engine::Vector4(0, 0, 0, 0); }

  // Refits a box collider on the object to the widgets under it.
  void ResizeCollider();
  // The widget ordering of a full rebuild: pane depth, widget depth, then material
  // (the same one, or both none, equal; with one before without; lower id first).
  static int CompareFunc(const UIWidget* left, const UIWidget* right);
  engine::Bounds CalculateBounds();
  engine::Bounds CalculateBounds(const engine::Transform* relativeParent);
  void SetDirty();
  void RemoveFromPanel();
  void MarkAsChangedLite() { mChanged = true; }
  void CreatePanel();
  void CheckLayer();
  void ParentHasChanged();
  // True when the world matrix may have changed since the last call.
  bool HasTransformChanged();
  // Called by the pane each frame; true when the pane-space geometry changed.
  bool UpdateGeometry(UIPane* p, bool forceVisible);
  void WriteToBuffers(FastList<engine::Vector3>& v, FastList<engine::Vector2>& u,
                      FastList<engine::Color32>& c, FastList<engine::Vector3>* n,
                      FastList<engine::Vector4>* t) const {
    mGeom.WriteToBuffers(v, u, c, n, t);
  }
  const GeometryCache& geometry() const { return mGeom; }
  bool changed() const { return mChanged; }

  void Awake() override;
  void OnDisable() override;
  void OnStartCore() override;
  void OnUpdateCore() override;
  void OnDestroyCore() override;
  void OnEnableCore() override;

  // Forgets every widget (tests start each world afresh).
  static void ResetForTests() { list.Release(); }

 protected:
  virtual void OnStart() {}
  virtual void OnFill(FastList<engine::Vector3>& verts, FastList<engine::Vector2>& uvs,
                      FastList<engine::Color32>& cols) {
    (void)verts;
    (void)uvs;
    (void)cols;
  }
  // The 100 x 100 widget sized by its scale becomes unit scale.
  void ConvertScaledSize();
  engine::Matrix4x4 LocalToPanel(UIPane* p) const;

  engine::Ref<UIPane> mPanel;
  bool mChanged = true;
  bool mStarted = false;
  engine::Matrix4x4 mLocalToPanel = engine::Matrix4x4::identity();
  bool mVisibleByPanel = true;
  float mLastAlpha = 0;
  engine::Ref<UIBatchDrawCall> mDrawCall;
  GeometryCache mGeom;
  bool mForceVisible = false;
  engine::Vector3 mOldV0;
  engine::Vector3 mOldV1;
  // The transform's change stamp at the last HasTransformChanged; 0 reads as changed.
  std::uint64_t mTransformStamp = 0;
};
