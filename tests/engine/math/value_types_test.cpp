// Scene fields and mesh buffers copy these types as raw memory: they must stay plain values
// with no padding.
#include <type_traits>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {
namespace {

template <typename T, size_t Size>
constexpr bool IsPlainValue() {
  return std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && sizeof(T) == Size;
}

static_assert(IsPlainValue<Vector2, 8>());
static_assert(IsPlainValue<Vector3, 12>());
static_assert(IsPlainValue<Vector4, 16>());
static_assert(IsPlainValue<Quaternion, 16>());
static_assert(IsPlainValue<Matrix4x4, 64>());
static_assert(IsPlainValue<Rect, 16>());
static_assert(IsPlainValue<Bounds, 24>());
static_assert(IsPlainValue<Color, 16>());
static_assert(IsPlainValue<Color32, 4>());

}  // namespace
}  // namespace engine
