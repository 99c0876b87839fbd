// Graphic: the base of everything a canvas draws and ray-casts (images, raw images,
// text). A graphic needs a RectTransform on its object (one is added at wake when
// missing) and a Canvas at or above it to show.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class Camera;
class Material;
class Texture;
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;
struct UiMesh;

class Graphic : public Behaviour {
 public:
  // Multiplies the graphic's texture; alpha 0 hides it but it still takes touches.
  Color color = Color::white();
  // Whether touches can hit this graphic.
  bool raycastTarget = true;
  // None: the type's default material (textured, vertex colour, alpha blended).
  std::shared_ptr<Material> material;

  RectTransform* rectTransform() const;
  // The nearest enabled Canvas at or above the object, or null.
  Canvas* canvas() const;

  // The material drawn with: `material`, else the type's default.
  virtual std::shared_ptr<Material> materialForRendering() const;
  // The texture drawn (none: white).
  virtual const Texture* mainTexture() const { return nullptr; }
  // Appends the graphic's vertices, in local space, to `mesh`.
  virtual void PopulateMesh(UiMesh& mesh) const;

  // Whether a touch at this screen point hits the graphic: it must be a raycastTarget,
  // active and enabled, the point inside its rectangle, and every RaycastFilter on its
  // object and ancestors must accept the point.
  virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
  // Only the rectangle test.
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  void Awake() override;
};

}  // namespace engine::ui
