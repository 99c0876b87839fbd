// The operations of MVUITools and MVUIMathHelper that work on widgets and panes.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "toolkit/widgets/mvui_math_helper.h"
#include "toolkit/widgets/mvui_tools.h"
#include "toolkit/widgets/ui_pane.h"
#include "toolkit/widgets/ui_widget.h"

engine::Bounds MVUIMathHelper::CalculateRelativeWidgetBounds(const engine::Transform* trans) {
  return CalculateRelativeWidgetBounds(trans, trans, false);
}

engine::Bounds MVUIMathHelper::CalculateRelativeWidgetBounds(const engine::Transform* trans,
                                                             bool considerInactive) {
  return CalculateRelativeWidgetBounds(trans, trans, considerInactive);
}

engine::Bounds MVUIMathHelper::CalculateRelativeWidgetBounds(const engine::Transform* root,
                                                             const engine::Transform* child) {
  return CalculateRelativeWidgetBounds(root, child, false);
}

engine::Bounds MVUIMathHelper::CalculateRelativeWidgetBounds(const engine::Transform* root,
                                                             const engine::Transform* child,
                                                             bool considerInactive) {
  // A null argument gives the same zero-size bounds at the origin as a child without widgets.
  if (!root || !child) return engine::Bounds(engine::Vector3::zero(), engine::Vector3::zero());
  constexpr float kBig = std::numeric_limits<float>::max();
  // Inverted limits, so the first corner replaces both: a corner at x = 3 makes lo.x and hi.x 3.
  engine::Vector3 lo(kBig, kBig, kBig), hi(-kBig, -kBig, -kBig);
  bool any = false;
  const engine::Matrix4x4 toRoot = root->worldToLocalMatrix();
  for (UIWidget* w : child->GetComponentsInChildren<UIWidget>(considerInactive)) {
    // The flag also covers disabled widgets: they count only when considerInactive is set.
    if (!considerInactive && !w->enabled()) continue;
    any = true;
    for (const engine::Vector3& corner : w->worldCorners()) {
      const engine::Vector3 p = toRoot.MultiplyPoint3x4(corner);
      lo = engine::Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
      hi = engine::Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
  }
  engine::Bounds b(engine::Vector3::zero(), engine::Vector3::zero());
  // With nothing found, lo and hi still hold the inverted limits and must not reach the result.
  if (any) b.SetMinMax(lo, hi);
  return b;
}

void MVUITools::UpdateWidgetCollider(engine::SceneObject* object, bool considerInactive) {
  if (object) UpdateWidgetCollider(object->GetComponent<engine::BoxCollider2D>(), considerInactive);
}

void MVUITools::UpdateWidgetCollider(engine::BoxCollider2D* box, bool considerInactive) {
  if (!box) return;
  const engine::Transform* t = &box->transform();
  // The box's offset and size are in its own object's space, so that object is both the root and
  // the start of the search. Without widgets the box shrinks to zero size.
  const engine::Bounds b = MVUIMathHelper::CalculateRelativeWidgetBounds(t, t, considerInactive);
  box->offset = engine::Vector2(b.center.x, b.center.y);
  box->size = engine::Vector2(b.size().x, b.size().y);
}

int MVUITools::CalculateNextDepth(engine::SceneObject* object) {
  if (!object) return 0;
  // Starts at -1 so that an object without widgets gives 0; a highest depth of 7 gives 8.
  int depth = -1;
  for (UIWidget* w : object->GetComponentsInChildren<UIWidget>(false))
    depth = std::max(depth, w->depth());
  return depth + 1;
}

int MVUITools::AdjustDepth(engine::SceneObject* object, int adjustment) {
  if (!object) return 0;
  // A pane on the object itself shifts the panes in the subtree and leaves widget depths alone;
  // otherwise the widgets shift. The result is 1 for panes, 2 for widgets and 0 for no object.
  // Inactive ones move too, which keeps the relative order.
  if (object->GetComponent<UIPane>()) {
    for (UIPane* p : object->GetComponentsInChildren<UIPane>(true))
      p->SetDepth(p->depth() + adjustment);
    return 1;
  }
  for (UIWidget* w : object->GetComponentsInChildren<UIWidget>(true))
    w->SetDepth(w->depth() + adjustment);
  return 2;
}

void MVUITools::NormalizeWidgetDepths() {
  std::vector<UIWidget*> widgets = FindAll<UIWidget>();
  if (widgets.empty()) return;
  std::stable_sort(widgets.begin(), widgets.end(), [](const UIWidget* a, const UIWidget* b) {
    return UIWidget::CompareFunc(a, b) < 0;
  });
  // The original depths are copied first, because SetDepth overwrites the values the loop
  // compares. Sorted depths -3, 4, 4, 10 become 0, 1, 1, 2. The count runs on across panes: 0, 5
  // in one and 0 in the next give 0, 1, 2.
  std::vector<int> old;
  old.reserve(widgets.size());
  for (const UIWidget* w : widgets) old.push_back(w->depth());
  int counter = 0;
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (i > 0 && old[i] != old[i - 1]) ++counter;
    widgets[i]->SetDepth(counter);
  }
}

void MVUITools::MakePixelPerfect(engine::Transform* transform) {
  if (!transform) return;
  // After the base version has run, the scale is 1 or -1 per axis, which the rounding below leaves
  // as it is.
  if (auto* w = transform->GetComponent<UIWidget>()) w->MakePixelPerfect();
  transform->SetLocalPosition(Round(transform->localPosition()));
  transform->SetLocalScale(Round(transform->localScale()));
  for (int i = 0; i < transform->childCount(); ++i) MakePixelPerfect(transform->GetChild(i));
}
