/*
 * Turns widgets into batched draw calls, one for each run of neighbours in the sorted widget list
 * that share a pane and a material. Setters only raise flags or push clip values. LateUpdateAll
 * then refreshes each enabled pane and its widgets, fills the shared vertex streams, hands them to
 * draw calls and places those in the world. The rebuild flag, the streams and the lists of panes,
 * widgets and draw calls are static, so one pane's request for a rebuild affects them all. The
 * streams must be empty before a batch starts, which is why each submit ends by clearing them.
 */
#include "toolkit/widgets/ui_pane.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/core/stage.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "toolkit/real_time.h"
#include "toolkit/widgets/mvui_math_helper.h"
#include "toolkit/widgets/mvui_tools.h"
#include "toolkit/widgets/ui_font_material.h"
#include "toolkit/widgets/ui_widget.h"

namespace {

// Below this alpha a pane or widget counts as invisible and is culled.
constexpr float kMinAlpha = 0.001f;

// Sorts the live part of the list by a three-way compare. Dead references reach the compare as
// null, so it must order nulls too. Stability matters: panes of equal depth keep the order in
// which they were enabled.
template <class T, class Compare>
void StableSort(FastList<T>& list, Compare compare) {
  if (list.size < 2) return;
  std::stable_sort(list.buffer->begin(), list.buffer->begin() + list.size,
                   [&](const T& a, const T& b) { return compare(a.get(), b.get()) < 0; });
}

bool Alive(const UIPane* pane) {
  return pane && pane->isActiveAndEnabled();
}

}  // namespace

void UIPane::SetAlpha(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == mAlpha) return;
  mAlpha = value;
  // Marking the draw calls refills them without a full rebuild, because alpha changes neither the
  // order nor the batching.
  MarkDrawCallsDirty();
  for (const engine::Ref<UIWidget>& ref : UIWidget::list)
    if (UIWidget* w = ref.get(); w && w->panelIfAny() == this) w->MarkAsChangedLite();
}

void UIPane::SetDepth(int value) {
  if (value == mDepth) return;
  mDepth = value;
  // Depth decides which widgets are neighbours in the sorted list, so the existing batches may no
  // longer be right and refilling them would not be enough.
  mFullRebuild = true;
  MarkDrawCallsDirty();
  for (const engine::Ref<UIWidget>& ref : UIWidget::list)
    if (UIWidget* w = ref.get(); w && w->panelIfAny() == this) w->MarkAsChangedLite();
  SortInstances();
}

int UIPane::CompareFunc(const UIPane* a, const UIPane* b) {
  // Missing panes sort after every pane, so that the ordering stays consistent.
  if (a == b) return 0;
  if (!a || !b) return a ? -1 : 1;
  if (a->mDepth < b->mDepth) return -1;
  if (a->mDepth > b->mDepth) return 1;
  return 0;
}

int UIPane::drawCallCount() const {
  int count = 0;
  for (const engine::Ref<UIBatchDrawCall>& ref : UIBatchDrawCall::list)
    if (UIBatchDrawCall* dc = ref.get(); dc && dc->panel() == this) ++count;
  return count;
}

// Gives each pane found the same value; nothing is multiplied down the tree. The search result is
// cached, so panes added later are missed until a call passes rebuildList true. Panes destroyed
// since then are skipped through their references.
void UIPane::SetAlphaRecursive(float value, bool rebuildList) {
  if (rebuildList || !mChildPanelsCached) {
    mChildPanels.clear();
    for (UIPane* p : GetComponentsInChildren<UIPane>(true)) mChildPanels.emplace_back(p);
    mChildPanelsCached = true;
  }
  for (const engine::Ref<UIPane>& ref : mChildPanels)
    if (UIPane* p = ref.get()) p->SetAlpha(value);
}

void UIPane::SetClipping(UIBatchDrawCall::Clipping value) {
  if (value == mClipping) return;
  mClipping = value;
  // Zero makes the next UpdateTransformMatrix compute the clip bounds again, even within a frame
  // that already did so.
  mMatrixTime = 0;
  UpdateDrawcalls();
}

void UIPane::SetClipRange(const engine::Vector4& value) {
  // Compares squared lengths, so changes shorter than 0.00001 units are ignored.
  if ((value - mClipRange).sqrMagnitude() < 0.0000000001f) return;
  // The first change only stores 0.001, a time that has normally passed already, so the initial
  // placement does not suspend culling. Later changes do: one at time 10 gives 10.15, and
  // UpdateWidgets forces visibility while that lies ahead of the update time.
  mCullTime = mCullTime == 0 ? 0.001f : RealTime::time() + 0.15f;
  mClipRange = value;
  mMatrixTime = 0;
  UpdateDrawcalls();
}

void UIPane::SetClipSoftness(const engine::Vector2& value) {
  if ((value - mClipSoftness).sqrMagnitude() < 0.0000000001f) return;
  mClipSoftness = value;
  UpdateDrawcalls();
}

// Tests the box around the four corners, taken in pane space, against the clip bounds. A rotated
// widget can therefore count as visible when only its box overlaps the rectangle; touching edges
// count as visible as well.
bool UIPane::IsVisible(const std::array<engine::Vector3, 4>& worldCorners) {
  UpdateTransformMatrix();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const engine::Vector3 p = worldToLocal.MultiplyPoint3x4(worldCorners[i]);
    if (i == 0) {
      minX = maxX = p.x;
      minY = maxY = p.y;
    } else {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  return !(maxX < mMin.x || maxY < mMin.y || minX > mMax.x || minY > mMax.y);
}

bool UIPane::IsVisible(const engine::Vector3& worldPoint) {
  if (mAlpha < kMinAlpha) return false;
  if (mClipping == UIBatchDrawCall::Clipping::None) return true;
  UpdateTransformMatrix();
  const engine::Vector3 p = worldToLocal.MultiplyPoint3x4(worldPoint);
  return p.x >= mMin.x && p.x <= mMax.x && p.y >= mMin.y && p.y <= mMax.y;
}

bool UIPane::IsVisible(UIWidget* w) {
  if (mAlpha < kMinAlpha || !w || !w->enabled() || !w->sceneObject().activeInHierarchy() ||
      w->alpha() < kMinAlpha)
    return false;
  if (mClipping == UIBatchDrawCall::Clipping::None) return true;
  return IsVisible(w->worldCorners());
}

// Returns the draw call at this position in the shared list if it still has the same pane, base
// material and texture. Otherwise that entry and all later ones are destroyed and a new one is
// appended. The material must not be null.
UIBatchDrawCall* UIPane::GetDrawCall(int index, const std::shared_ptr<engine::Material>& mat) {
  FastList<engine::Ref<UIBatchDrawCall>>& list = UIBatchDrawCall::list;
  if (index < list.size) {
    UIBatchDrawCall* dc = list[index].get();
    if (dc && dc->panel() == this && dc->baseMaterial() == mat && dc->dynamicMaterial() &&
        dc->dynamicMaterial()->mainTexture() == mat->mainTexture())
      return dc;
    for (int i = list.size - 1; i >= index; --i) DestroyDrawCall(list[i].get(), i);
  }
  engine::SceneObject* go = engine::SceneObject::Create("_MyUIBatchDrawCall [" + mat->name + "]");
  // The object outlives scene loads, so the pane code has to destroy it itself, through
  // DestroyDrawCall.
  engine::DontDestroyOnLoad(go);
  go->layer = sceneObject().layer;
  auto* dc = go->AddComponent<UIBatchDrawCall>();
  dc->SetBaseMaterial(mat);
  dc->SetPanel(this);
  list.Add(engine::Ref<UIBatchDrawCall>(dc));
  return dc;
}

// The index must be the draw call's own place in the shared list. The entry goes even when the
// object is already gone. Later entries move down by one, so callers either walk backwards or stay
// on the same index.
void UIPane::DestroyDrawCall(UIBatchDrawCall* dc, int index) {
  UIBatchDrawCall::list.RemoveAt(index);
  if (!dc) return;
  // Destroying takes effect after this frame is drawn; switched off now, the old draw call
  // cannot draw in the same frame as the one that replaces it.
  dc->sceneObject().SetActive(false);
  engine::Destroy(&dc->sceneObject());
}

void UIPane::UpdateTransformMatrix() {
  // Computes at most once per update time. Before the first frame update that time is 0, and the
  // matrix is then computed on each call.
  if (mUpdateTime != 0 && mUpdateTime == mMatrixTime) return;
  mMatrixTime = mUpdateTime;
  worldToLocal = transform().worldToLocalMatrix();
  if (mClipping == UIBatchDrawCall::Clipping::None) return;
  engine::Camera* cam = mCam.get();
  engine::Vector2 size(mClipRange.z, mClipRange.w);
  if (size.x == 0) size.x = static_cast<float>(cam ? cam->pixelWidth() : engine::Screen::width());
  if (size.y == 0) size.y = static_cast<float>(cam ? cam->pixelHeight() : engine::Screen::height());
  const engine::Vector2 centre(mClipRange.x, mClipRange.y);
  // The bounds are kept in pane space, like the clip range. With centre x 10 and width 200 they
  // run from -90 to 110.
  mMin = centre - size * 0.5f;
  mMax = centre + size * 0.5f;
}

void UIPane::UpdateLayers() {
  const int layer = sceneObject().layer;
  if (layer == mLayer) return;
  mLayer = layer;
  mCam = MVUITools::FindCameraForLayer(mLayer);
  SetChildLayer(&transform(), mLayer);
  for (const engine::Ref<UIBatchDrawCall>& ref : UIBatchDrawCall::list)
    if (UIBatchDrawCall* dc = ref.get(); dc && dc->panel() == this) dc->sceneObject().layer = layer;
}

void UIPane::UpdateWidgets() {
  bool forceVisible = false;
  // Without cullWhileDragging, widgets are forced visible when the pane has no clipping or its
  // clip rectangle moved a moment ago.
  if (!cullWhileDragging)
    forceVisible = mClipping == UIBatchDrawCall::Clipping::None || mCullTime > mUpdateTime;
  bool changed = false;
  // The count is taken once, so widgets added during the loop wait for the next update. The second
  // bound covers a list that shrinks meanwhile.
  const int count = UIWidget::list.size;
  for (int i = 0; i < count && i < UIWidget::list.size; ++i) {
    UIWidget* w = UIWidget::list[i].get();
    if (!w || !w->enabled() || w->panel() != this) continue;
    if (!w->UpdateGeometry(this, forceVisible)) continue;
    changed = true;
    // With a full rebuild due, Fill discards every draw call, so marking one dirty is pointless.
    // The loop still goes on, because the remaining widgets must update their geometry first.
    if (mFullRebuild) continue;
    if (UIBatchDrawCall* dc = w->drawCall())
      dc->SetDirty(true);
    else
      mFullRebuild = true;
  }
  if (changed && onChange) onChange();
}

void UIPane::Refresh() {
  // The flag is shared, so running the first pane's update is enough to rebuild for all of them.
  // With no enabled pane it stays set until one updates.
  mFullRebuild = true;
  if (instances.size > 0)
    if (UIPane* first = instances[0].get()) first->LateUpdate();
}

engine::Vector3 UIPane::CalculateConstrainOffset(const engine::Vector2& min,
                                                 const engine::Vector2& max) {
  const engine::Vector2 centre(mClipRange.x, mClipRange.y);
  const engine::Vector2 half(mClipRange.z * 0.5f, mClipRange.w * 0.5f);
  engine::Vector2 areaMin = centre - half, areaMax = centre + half;
  // Soft edges shrink the allowed area on each side. A width of 400 around 0 with a softness of 40
  // allows -160 to 160.
  if (mClipping == UIBatchDrawCall::Clipping::SoftClip) {
    areaMin = areaMin + mClipSoftness;
    areaMax = areaMax - mClipSoftness;
  }
  const engine::Vector2 offset = MVUIMathHelper::ConstrainRect(min, max, areaMin, areaMax);
  return engine::Vector3(offset.x, offset.y, 0);
}

bool UIPane::ConstrainTargetToBounds(engine::Transform* target, engine::Bounds& targetBounds,
                                     bool immediate) {
  const engine::Vector3 lo = targetBounds.min(), hi = targetBounds.max();
  const engine::Vector3 offset =
      CalculateConstrainOffset(engine::Vector2(lo.x, lo.y), engine::Vector2(hi.x, hi.y));
  if (offset.sqrMagnitude() == 0) return false;
  if (!immediate) throw std::logic_error("UIPane: only immediate constraints are supported");
  if (target) target->SetLocalPosition(target->localPosition() + offset);
  // The caller's bounds move along with the target, so they can be used again without being
  // measured anew.
  targetBounds.center = targetBounds.center + offset;
  return true;
}

bool UIPane::ConstrainTargetToBounds(engine::Transform* target, bool immediate) {
  engine::Bounds bounds = MVUIMathHelper::CalculateRelativeWidgetBounds(&transform(), target);
  return ConstrainTargetToBounds(target, bounds, immediate);
}

// Sets the layer on widget objects only, but descends through other objects as well. A child with
// its own pane is skipped with its whole subtree, since that pane looks after its own layer.
void UIPane::SetChildLayer(engine::Transform* t, int layer) {
  if (!t) return;
  for (int i = 0; i < t->childCount(); ++i) {
    engine::Transform* child = t->GetChild(i);
    if (child->GetComponent<UIPane>()) continue;
    if (child->GetComponent<UIWidget>()) child->sceneObject().layer = layer;
    SetChildLayer(child, layer);
  }
}

UIPane* UIPane::Find(engine::Transform* trans, bool createIfMissing) {
  if (!trans) return nullptr;
  engine::Transform* root = trans;
  UIPane* found = nullptr;
  for (engine::Transform* t = trans; t; t = t->parent()) {
    found = t->GetComponent<UIPane>();
    if (found) break;
    // Remembers the topmost ancestor passed, which receives the new pane if none is found.
    root = t;
  }
  if (found || !createIfMissing || root == trans) return found;
  mFullRebuild = true;
  found = root->sceneObject().AddComponent<UIPane>();
  SetChildLayer(root, root->sceneObject().layer);
  return found;
}

void UIPane::Fill() {
  FastList<engine::Ref<UIBatchDrawCall>>& calls = UIBatchDrawCall::list;
  // Walks backwards so that each removal leaves the indexes still to come unchanged.
  for (int i = calls.size - 1; i >= 0; --i) DestroyDrawCall(calls[i].get(), i);

  UIPane* pane = nullptr;
  const engine::Material* mat = nullptr;
  UIBatchDrawCall* dc = nullptr;
  int count = 0;
  FastList<engine::Ref<UIWidget>>& widgets = UIWidget::list;
  for (int i = 0; i < widgets.size;) {
    UIWidget* w = widgets[i].get();
    if (!w) {
      widgets.RemoveAt(i);
      continue;
    }
    ++i;
    UIPane* wp = w->panelIfAny();
    // A switched-off pane draws nothing until it is enabled again.
    if (!w->hasVertices() || !Alive(wp)) {
      w->SetDrawCall(nullptr);
      continue;
    }
    const std::shared_ptr<engine::Material>& wm = w->material();
    // Only neighbours are merged, to keep the drawing order. Within one pane, materials A, A, B, A
    // give three draw calls, not two.
    if (wp != pane || wm.get() != mat) {
      if (pane && mat && mVerts.size > 0) pane->SubmitDrawCall(dc);
      dc = nullptr;
      pane = wp;
      mat = wm.get();
    }
    if (!pane || !mat) continue;
    if (!dc) dc = pane->GetDrawCall(count++, wm);
    w->SetDrawCall(dc);
    const bool normals = pane->generateNormals;
    w->WriteToBuffers(mVerts, mUvs, mCols, normals ? &mNorms : nullptr, normals ? &mTans : nullptr);
  }
  // The loop submits a batch only when the next one begins, so the last batch is submitted here.
  if (mVerts.size > 0 && pane) pane->SubmitDrawCall(dc);
}

// Collects the widgets that already point to this draw call, in list order. Widgets without
// vertices lose their link, so when they have geometry again UpdateWidgets asks for a full
// rebuild.
bool UIPane::Fill(UIBatchDrawCall* dc) {
  if (!dc) return false;
  dc->SetDirty(false);
  UIPane* pane = dc->panel();
  const bool normals = pane && pane->generateNormals;
  FastList<engine::Ref<UIWidget>>& widgets = UIWidget::list;
  for (int i = 0; i < widgets.size;) {
    UIWidget* w = widgets[i].get();
    if (!w) {
      widgets.RemoveAt(i);
      continue;
    }
    ++i;
    if (w->drawCall() != dc) continue;
    if (w->hasVertices())
      w->WriteToBuffers(mVerts, mUvs, mCols, normals ? &mNorms : nullptr,
                        normals ? &mTans : nullptr);
    else
      w->SetDrawCall(nullptr);
  }
  if (mVerts.size == 0) return false;
  dc->Set(mVerts, normals ? &mNorms : nullptr, normals ? &mTans : nullptr, mUvs, mCols);
  ClearBuffers();
  return true;
}

void UIPane::ClearBuffers() {
  mVerts.Clear();
  mNorms.Clear();
  mTans.Clear();
  mUvs.Clear();
  mCols.Clear();
}

void UIPane::SubmitDrawCall(UIBatchDrawCall* dc) {
  if (dc)
    dc->Set(mVerts, generateNormals ? &mNorms : nullptr, generateNormals ? &mTans : nullptr, mUvs,
            mCols);
  ClearBuffers();
}

void UIPane::UpdateDrawcalls() {
  engine::Vector4 clip(0, 0, 0, 0);
  if (mClipping != UIBatchDrawCall::Clipping::None) {
    // The draw call takes half sizes: a width of 400 is passed as 200, and a width of 0 as half
    // the screen's.
    clip = engine::Vector4(mClipRange.x, mClipRange.y, mClipRange.z * 0.5f, mClipRange.w * 0.5f);
    if (clip.z == 0) clip.z = static_cast<float>(engine::Screen::width()) * 0.5f;
    if (clip.w == 0) clip.w = static_cast<float>(engine::Screen::height()) * 0.5f;
  }
  const engine::Transform& t = transform();
  const engine::Vector3 pos = t.position();
  const engine::Quaternion rot = t.rotation();
  const engine::Vector3 scale = t.lossyScale();
  FastList<engine::Ref<UIBatchDrawCall>>& calls = UIBatchDrawCall::list;
  for (int i = 0; i < calls.size;) {
    UIBatchDrawCall* dc = calls[i].get();
    if (!dc) {
      calls.RemoveAt(i);
      continue;
    }
    ++i;
    if (dc->panel() != this) continue;
    dc->SetClipping(mClipping);
    dc->SetClipRange(clip);
    dc->SetClipSoftness(mClipSoftness);
    // Set only on a change: a moved transform makes the renderer recompute its geometry.
    engine::Transform& dt = dc->transform();
    if (dt.position() != pos) dt.SetPosition(pos);
    if (dt.rotation() != rot) dt.SetRotation(rot);
    // The draw call's object is given no parent here, so the pane's world scale can be set as its
    // local scale.
    if (dt.localScale() != scale) dt.SetLocalScale(scale);
  }
}

void UIPane::MarkDrawCallsDirty() {
  for (const engine::Ref<UIBatchDrawCall>& ref : UIBatchDrawCall::list)
    if (UIBatchDrawCall* dc = ref.get(); dc && dc->panel() == this) dc->SetDirty(true);
}

void UIPane::SortInstances() {
  StableSort(instances, &UIPane::CompareFunc);
}

void UIPane::OnEnableCore() {
  mFullRebuild = true;
  instances.Add(engine::Ref<UIPane>(this));
  SortInstances();
}

void UIPane::OnStartCore() {
  mLayer = sceneObject().layer;
  mCam = MVUITools::FindCameraForLayer(mLayer);
}

void UIPane::LateUpdate() {
  while (instances.size > 0 && !instances[0].get()) instances.RemoveAt(0);
  // Every enabled pane gets this call, but only the first in the sorted list goes on, so the
  // shared work runs once per frame.
  if (instances.size == 0 || instances[0].get() != this) return;
  LateUpdateAll();
}

void UIPane::LateUpdateAll() {
  const float now = RealTime::time();
  // All panes and widgets are refreshed before anything is filled, because any of them may still
  // ask for a full rebuild.
  for (int i = 0; i < instances.size; ++i) {
    UIPane* p = instances[i].get();
    if (!p) continue;
    p->mUpdateTime = now;
    p->UpdateTransformMatrix();
    p->UpdateLayers();
    p->UpdateWidgets();
  }
  FastList<engine::Ref<UIBatchDrawCall>>& calls = UIBatchDrawCall::list;
  if (mFullRebuild) {
    StableSort(UIWidget::list, &UIWidget::CompareFunc);
    Fill();
  } else {
    for (int i = 0; i < calls.size;) {
      UIBatchDrawCall* dc = calls[i].get();
      if (dc && dc->isDirty() && !Fill(dc)) {
        DestroyDrawCall(dc, i);
        // The next draw call has moved into this slot, so the index stays.
        continue;
      }
      ++i;
    }
  }
  // Runs after filling, so that draw calls created in this update also get their clip values and
  // transform.
  for (int i = 0; i < instances.size; ++i)
    if (UIPane* p = instances[i].get()) p->UpdateDrawcalls();
  mFullRebuild = false;
  UIFontMaterial::SyncAll();
  for (int i = 0; i < calls.size; ++i)
    if (UIBatchDrawCall* dc = calls[i].get()) dc->OnWillRenderObject();
}

// Takes this pane's draw calls out at once. If it was first in the list, the next pane takes over
// the frame's update.
void UIPane::OnDisable() {
  FastList<engine::Ref<UIBatchDrawCall>>& calls = UIBatchDrawCall::list;
  for (int i = calls.size - 1; i >= 0; --i) {
    UIBatchDrawCall* dc = calls[i].get();
    if (dc && dc->panel() == this) DestroyDrawCall(dc, i);
  }
  instances.Remove(engine::Ref<UIPane>(this));
}

// The lists of widgets and draw calls belong to other classes and are left as they are.
void UIPane::ResetForTests() {
  instances.Release();
  mFullRebuild = false;
  mVerts.Release();
  mNorms.Release();
  mTans.Release();
  mUvs.Release();
  mCols.Release();
}
