/*
 * Draws a sprite, or a plain quad without one, as a single quad over the rectangle, optionally
 * shrunk to the sprite's proportions.
 */
#include "engine/ui/image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

const Texture* Image::mainTexture() const {
  return sprite ? sprite->texture().get() : nullptr;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  // Brings the anchors together first, so that the size set next is the whole size and not an
  // addition to a stretched span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(sprite->rect().width, sprite->rect().height));
}

void Image::PopulateMesh(UiMesh& mesh) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  if (preserveAspect && sprite && sprite->rect().width > 0 && sprite->rect().height > 0 &&
      r.width > 0 && r.height > 0) {
    float spriteRatio = sprite->rect().width / sprite->rect().height;
    float rectRatio = r.width / r.height;
    Vector2 p = rt->pivot();
    // A 200 by 100 sprite in a 100 by 100 rectangle has ratio 2 against 1, so the height becomes
    // 50; a pivot y of 0.5 moves the quad up by 25.
    if (spriteRatio > rectRatio) {
      float h = r.width / spriteRatio;
      r.y += (r.height - h) * p.y;
      r.height = h;
    } else {
      float w = r.height * spriteRatio;
      r.x += (r.width - w) * p.x;
      r.width = w;
    }
  }
  mesh.AddQuad(r, uv, Color32(color));
}

}  // namespace engine::ui
