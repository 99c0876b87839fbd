/*
 * Holds a widget's rectangle, its tie to a pane and its quads in pane space. Size, colour and
 * pivot setters raise mChanged; UpdateGeometry, called by the pane, consumes that flag, refills
 * the quads through OnFill and reports whether they changed. Depth changes and detaching mark
 * panes dirty instead. The pane is attached lazily by CreatePanel, from start, update or a call to
 * panel(), and dropped by RemoveFromPanel on disable and destroy. The shared list gains the widget
 * on enable and loses it on disable.
 */
#include "toolkit/widgets/ui_widget.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider_2d.h"
#include "toolkit/widgets/mvui_math_helper.h"
#include "toolkit/widgets/mvui_tools.h"
#include "toolkit/widgets/ui_batch_draw_call.h"
#include "toolkit/widgets/ui_pane.h"

namespace {

constexpr float kMinAlpha = 0.001f;

float SignOf(float v) {
  return v < 0 ? -1.0f : 1.0f;
}

std::string TypeNameOf(const UIWidget& w) {
  return engine::TypeNameOf(typeid(w));
}

}  // namespace

UIWidget::UIWidget() = default;
UIWidget::~UIWidget() = default;

void UIWidget::Awake() {}

void UIWidget::SetWidth(int value) {
  // Clamped before the comparison: with a minimum of 2, SetWidth(0) on a widget already 2 wide
  // changes and marks nothing.
  value = std::max(value, minWidth());
  if (value == mWidth) return;
  mWidth = value;
  if (autoResizeBoxCollider) ResizeCollider();
  MarkAsChanged();
}

void UIWidget::SetHeight(int value) {
  value = std::max(value, minHeight());
  if (value == mHeight) return;
  mHeight = value;
  if (autoResizeBoxCollider) ResizeCollider();
  MarkAsChanged();
}

void UIWidget::SetColor(const engine::Color& value) {
  if (value == mColor) return;
  mColor = value;
  mChanged = true;
}

void UIWidget::SetAlpha(float value) {
  engine::Color c = mColor;
  c.a = value;
  SetColor(c);
}

float UIWidget::finalAlpha() {
  UIPane* p = panel();
  return p ? mColor.a * p->alpha() : mColor.a;
}

void UIWidget::SetPivot(Pivot value) {
  if (value == mPivot) return;
  // Corner 0 is measured on both sides of the change. At unit scale and width 100, going from
  // pivot offset 0.5 to 0 shifts it by +50 in x, so the transform moves by -50. Rounding the local
  // position afterwards can still move the rectangle by up to half a unit per axis.
  const engine::Vector3 before = worldCorners()[0];
  mPivot = value;
  mChanged = true;
  const engine::Vector3 after = worldCorners()[0];
  engine::Transform& t = transform();
  engine::Vector3 pos = t.position();
  pos.x += before.x - after.x;
  pos.y += before.y - after.y;
  t.SetPosition(pos);
  engine::Vector3 local = t.localPosition();
  local.x = engine::Mathf::Round(local.x);
  local.y = engine::Mathf::Round(local.y);
  t.SetLocalPosition(local);
}

engine::Vector2 UIWidget::pivotOffset() const {
  return MVUIMathHelper::GetPivotOffset(mPivot);
}

void UIWidget::SetDepth(int value) {
  if (value == mDepth) return;
  mDepth = value;
  UIPane::SetDirty();
}

int UIWidget::raycastDepth() {
  UIPane* p = panel();
  // Pane depth outweighs widget depth: pane 2 and widget 15 give 2015. A widget depth of 1000 or
  // more reaches into the next pane's range.
  return p ? mDepth + p->depth() * 1000 : mDepth;
}

UIWidget::Corners UIWidget::localCorners() {
  const engine::Vector2 offset = pivotOffset();
  const float x0 = -offset.x * static_cast<float>(mWidth);
  const float y0 = -offset.y * static_cast<float>(mHeight);
  const float x1 = x0 + static_cast<float>(mWidth);
  const float y1 = y0 + static_cast<float>(mHeight);
  return {engine::Vector3(x0, y0, 0), engine::Vector3(x0, y1, 0), engine::Vector3(x1, y1, 0),
          engine::Vector3(x1, y0, 0)};
}

engine::Vector2 UIWidget::localSize() {
  const Corners c = localCorners();
  return engine::Vector2(c[2].x - c[0].x, c[2].y - c[0].y);
}

UIWidget::Corners UIWidget::worldCorners() {
  Corners c = localCorners();
  const engine::Matrix4x4 m = transform().localToWorldMatrix();
  for (engine::Vector3& v : c) v = m.MultiplyPoint3x4(v);
  return c;
}

UIWidget::Corners UIWidget::innerWorldCorners() {
  Corners c = localCorners();
  const engine::Vector4 b = border();
  // Insets are taken off in local units before the matrix is applied, so they scale and rotate
  // with the widget.
  c[0].x += b.x;
  c[0].y += b.y;
  c[1].x += b.x;
  c[1].y -= b.w;
  c[2].x -= b.z;
  c[2].y -= b.w;
  c[3].x -= b.z;
  c[3].y += b.y;
  const engine::Matrix4x4 m = transform().localToWorldMatrix();
  for (engine::Vector3& v : c) v = m.MultiplyPoint3x4(v);
  return c;
}

const std::shared_ptr<engine::Material>& UIWidget::material() const {
  // Callers get a reference, so the empty pointer must outlive the call.
  static const std::shared_ptr<engine::Material> none;
  return none;
}

void UIWidget::SetMaterial(std::shared_ptr<engine::Material>) {
  throw std::logic_error(TypeNameOf(*this) + " has no material setter");
}

std::shared_ptr<engine::Texture> UIWidget::mainTexture() const {
  const std::shared_ptr<engine::Material>& m = material();
  return m ? m->mainTexture() : nullptr;
}

void UIWidget::SetMainTexture(std::shared_ptr<engine::Texture>) {
  throw std::logic_error(TypeNameOf(*this) + " has no mainTexture setter");
}

UIPane* UIWidget::panel() {
  if (!mPanel) CreatePanel();
  return mPanel.get();
}

void UIWidget::SetPanel(UIPane* pane) {
  mPanel = pane;
}

bool UIWidget::hasBoxCollider() const {
  return GetComponent<engine::BoxCollider2D>() != nullptr;
}

void UIWidget::SetDrawCall(UIBatchDrawCall* dc) {
  mDrawCall = dc;
}

void UIWidget::ResizeCollider() {
  if (!MVUITools::IsActive(this)) return;
  if (auto* box = GetComponent<engine::BoxCollider2D>()) MVUITools::UpdateWidgetCollider(box, true);
}

int UIWidget::CompareFunc(const UIWidget* left, const UIWidget* right) {
  // A consistent ordering even for widgets without a pane (they sort last): the sort of a
  // full rebuild needs one.
  if (left == right) return 0;
  if (!left || !right) return left ? -1 : 1;
  if (int byPane = UIPane::CompareFunc(left->mPanel.get(), right->mPanel.get()); byPane != 0)
    return byPane;
  if (left->mDepth != right->mDepth) return left->mDepth < right->mDepth ? -1 : 1;
  const engine::Material* a = left->material().get();
  const engine::Material* b = right->material().get();
  if (a == b) return 0;
  if (!b) return -1;
  if (!a) return 1;
  return a->id() < b->id() ? -1 : 1;
}

engine::Bounds UIWidget::CalculateBounds() {
  const Corners c = localCorners();
  engine::Bounds b(c[0], engine::Vector3::zero());
  for (int i = 1; i < 4; ++i) b.Encapsulate(c[i]);
  return b;
}

engine::Bounds UIWidget::CalculateBounds(const engine::Transform* relativeParent) {
  if (!relativeParent) return CalculateBounds();
  const Corners c = worldCorners();
  // Seeded with a real corner; starting at the origin would stretch the box to include the
  // parent's own position.
  engine::Bounds b(relativeParent->InverseTransformPoint(c[0]), engine::Vector3::zero());
  for (int i = 1; i < 4; ++i) b.Encapsulate(relativeParent->InverseTransformPoint(c[i]));
  return b;
}

void UIWidget::SetDirty() {
  if (UIBatchDrawCall* dc = mDrawCall.get()) {
    dc->SetDirty(true);
  } else {
    // No pane lookup here: RemoveFromPanel calls this, and a lookup would attach the
    // widget again while it is being switched off.
    const UIPane* p = mPanel.get();
    const float a = p ? mColor.a * p->alpha() : mColor.a;
    if (mVisibleByPanel && a > kMinAlpha && mGeom.hasVertices()) UIPane::SetDirty();
  }
}

void UIWidget::RemoveFromPanel() {
  if (!mPanel) return;
  // Cleared before SetDirty so that it takes the branch without a draw call: a widget that was
  // showing quads then has the panes marked, rather than the draw call it is leaving.
  mDrawCall.Reset();
  mPanel.Reset();
  SetDirty();
}

void UIWidget::CreatePanel() {
  // Disabled or inactive widgets get no pane here, so panel() can still return null after calling
  // this.
  if (mPanel || !enabled() || !sceneObject().activeInHierarchy()) return;
  mPanel = UIPane::Find(&transform(), mStarted);
  if (!mPanel) return;
  CheckLayer();
  mChanged = true;
  if (material()) UIPane::SetDirty();
}

void UIWidget::CheckLayer() {
  UIPane* p = mPanel.get();
  if (!p || p->sceneObject().layer == sceneObject().layer) return;
  engine::Log::Warning(
      "You can't place widgets on a layer different than the UIPane that manages them.\n"
      "If you want to move widgets to a different layer, parent them to a new panel instead.",
      this);
  sceneObject().layer = p->sceneObject().layer;
}

void UIWidget::ParentHasChanged() {
  if (!mPanel) return;
  UIPane* p = UIPane::Find(&transform(), true);
  if (p != mPanel.get()) {
    // Detaching comes first, as CreatePanel returns at once while mPanel is set.
    RemoveFromPanel();
    CreatePanel();
  }
}

bool UIWidget::HasTransformChanged() {
  // Reading consumes the change: a second call with no movement in between returns false, so a
  // call from elsewhere would hide the movement from UpdateGeometry.
  const std::uint64_t stamp = transform().GetChangeStamp();
  if (stamp == mTransformStamp) return false;
  mTransformStamp = stamp;
  return true;
}

engine::Matrix4x4 UIWidget::LocalToPanel(UIPane* p) const {
  return p->worldToLocal * transform().localToWorldMatrix();
}

bool UIWidget::UpdateGeometry(UIPane* p, bool forceVisible) {
  if (!p) return false;
  // Set first so that finalAlpha uses this pane and looks none up.
  mPanel = p;
  const float a = finalAlpha();
  bool visible = forceVisible || mVisibleByPanel;
  bool hasMatrix = false;

  if (HasTransformChanged()) {
    if (!p->widgetsAreStatic) {
      mLocalToPanel = LocalToPanel(p);
      hasMatrix = true;
      const engine::Vector2 offset = pivotOffset();
      const float x0 = -offset.x * static_cast<float>(mWidth);
      const float y0 = -offset.y * static_cast<float>(mHeight);
      const engine::Vector3 v0 = mLocalToPanel.MultiplyPoint3x4(engine::Vector3(x0, y0, 0));
      const engine::Vector3 v1 = mLocalToPanel.MultiplyPoint3x4(
          engine::Vector3(x0 + static_cast<float>(mWidth), y0 + static_cast<float>(mHeight), 0));
      // Two opposite corners stand for the whole rectangle. When pane and widget move together,
      // both stay put in pane space and the quads are kept; the squared limit equals a shift of
      // 0.001 units.
      if ((v0 - mOldV0).sqrMagnitude() > 0.000001f || (v1 - mOldV1).sqrMagnitude() > 0.000001f) {
        mChanged = true;
        mOldV0 = v0;
        mOldV1 = v1;
      }
    }
    if (a > kMinAlpha || mForceVisible != forceVisible) {
      mForceVisible = forceVisible;
      visible = forceVisible || p->IsVisible(this);
    }
  } else if (a > kMinAlpha && mForceVisible != forceVisible) {
    mForceVisible = forceVisible;
    visible = true;
  }

  if (visible != mVisibleByPanel) {
    mVisibleByPanel = visible;
    mChanged = true;
  }
  // Compares the combined alpha, so a fading pane refills the widget although its own colour stays
  // the same.
  if (mVisibleByPanel && mLastAlpha != a) mChanged = true;
  mLastAlpha = a;

  if (!mChanged) return false;
  // Lowered before OnFill, so a mark raised during filling survives to the next call.
  mChanged = false;
  if (material() && mVisibleByPanel && finalAlpha() > kMinAlpha) {
    const bool hadVertices = mGeom.hasVertices();
    mGeom.Clear();
    OnFill(mGeom.verts, mGeom.uvs, mGeom.cols);
    if (mGeom.hasVertices()) {
      // No matrix was made above if the transform stood still or the pane's widgets are static, so
      // the stored one may be out of date.
      if (!hasMatrix) mLocalToPanel = LocalToPanel(p);
      mGeom.ApplyTransform(mLocalToPanel);
      return true;
    }
    // An empty fill still counts as a change if quads were there before, since the pane has to
    // learn that they are gone.
    return hadVertices;
  }
  // Reached when hidden, transparent or without a material: the old quads are cleared once and
  // reported, and later calls return false.
  if (mGeom.hasVertices()) {
    mGeom.Clear();
    return true;
  }
  return false;
}

void UIWidget::MakePixelPerfect() {
  engine::Transform& t = transform();
  t.SetLocalPosition(MVUITools::Round(t.localPosition()));
  const engine::Vector3 s = t.localScale();
  // Mirroring survives: (-0.7, 1.4, 3) becomes (-1, 1, 1), and a zero in x or y becomes 1.
  t.SetLocalScale(engine::Vector3(SignOf(s.x), SignOf(s.y), 1));
}

void UIWidget::ConvertScaledSize() {
  engine::Transform& t = transform();
  if (mWidth == 100 && mHeight == 100 && t.localScale().magnitude() > 8)
    t.SetLocalScale(engine::Vector3::one());
}

void UIWidget::OnEnableCore() {
  list.Add(engine::Ref<UIWidget>(this));
  // Any lookup starts afresh; attaching waits for OnStartCore, OnUpdateCore or a call to panel().
  mPanel.Reset();
  mChanged = true;
  ConvertScaledSize();
}

void UIWidget::OnStartCore() {
  mStarted = true;
  OnStart();
  CreatePanel();
  if (!mPanel && !sceneObject().parent())
    engine::Log::Warning("A widget on a root object never gets a pane: " + sceneObject().name,
                         this);
}

void UIWidget::OnUpdateCore() {
  if (!mPanel) CreatePanel();
}

void UIWidget::OnDisable() {
  list.Remove(engine::Ref<UIWidget>(this));
  RemoveFromPanel();
}

void UIWidget::OnDestroyCore() {
  RemoveFromPanel();
}
