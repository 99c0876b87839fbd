/*
 * Runs one endless routine that waits, copies a template under this object and varies its position
 * and drift.
 */
#include "toolkit/widgets/leaf_spawner.h"

#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/widgets/falling_leaf.h"

void LeafSpawner::Start() {
  StartRoutine(SpawnLeaves());
}

engine::Routine LeafSpawner::SpawnLeaves() {
  // An empty list would fail at the index and at the modulo below.
  if (leavesPrefab.empty()) {
    engine::Log::Warning("LeafSpawner has no leaf templates", this);
    co_return;
  }
  size_t i = 0;
  for (;;) {
    // The upper bound is excluded: 2 or 3.
    const int wait = engine::EffectsRandom::Range(2, 4);
    co_await engine::Seconds(static_cast<float>(wait));
    engine::SceneObject* leaf = engine::Instantiate(leavesPrefab[i], &transform(), false);
    if (leaf) {
      const int x = engine::EffectsRandom::Range(250, 1800);
      if (auto* rect = leaf->GetComponent<engine::ui::RectTransform>()) {
        engine::Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition(engine::Vector2(static_cast<float>(x), p.y));
      }
      // About half the leaves drift faster to the left: the default x speed of -1 becomes -31.
      if (engine::EffectsRandom::value() <= 0.5f)
        if (auto* falling = leaf->GetComponent<FallingLeaf>()) falling->speed.x += -30;
    }
    i = (i + 1) % leavesPrefab.size();
  }
}
