/*
 * Draws a texture part as one quad over the object's rectangle, tinted by color, and can size that
 * rectangle to match it.
 */
#include "engine/ui/raw_image.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

const Texture* RawImage::mainTexture() const {
  return texture.get();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  // Equal anchors make sizeDelta the full size: a 256-pixel-wide texture with uvRect.width 0.5
  // gives 128.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(Vector2(static_cast<float>(texture->width()) * uvRect.width,
                           static_cast<float>(texture->height()) * uvRect.height));
}

void RawImage::PopulateMesh(UiMesh& mesh) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  mesh.AddQuad(rt->rect(), uvRect, Color32(color));
}

}  // namespace engine::ui
