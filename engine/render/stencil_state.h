// StencilState: how a draw tests and writes the frame's stencil buffer (8 bits, cleared to
// 0 with depth). Masks that hide or show sprites are built from it.
#pragma once

#include <cstdint>

namespace engine {

// Values follow the engine's numbering of comparisons (6 is "not equal").
enum class CompareFunction {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};

enum class StencilOp {
  Keep,
  Zero,
  Replace,
  IncrementSaturate,
  DecrementSaturate,
  Invert,
  IncrementWrap,
  DecrementWrap,
};

struct StencilState {
  // Off: the stencil buffer is neither tested nor written.
  bool enabled = false;
  int reference = 0;
  // The test is (reference & readMask) <comparison> (stored & readMask).
  CompareFunction comparison = CompareFunction::Always;
  // Applied where both the stencil and the depth test pass; elsewhere the value is kept.
  StencilOp pass = StencilOp::Keep;
  uint8_t readMask = 0xff;
  uint8_t writeMask = 0xff;

  friend bool operator==(const StencilState&, const StencilState&) = default;
};

}  // namespace engine
