#include "minigames/constellation/constellation.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "frame/audio/audio_extensions.h"
#include "toolkit/widgets/stretch_to_positions.h"

namespace {
// Serves both waits: the dark pause before the next pair blinks, and the gap between the full
// picture and its sound.
constexpr float kRestSeconds = 1.0f;
}

void Star::SetTrigger(const char* trigger) {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void Star::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
}

std::shared_ptr<engine::Sprite> Star::sprite() const {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  return renderer ? renderer->sprite : nullptr;
}

void Constellation::Start() {
  todoStars.clear();
  for (Star* star : GetComponentsInChildren<Star>(false))
    if (!star->isPlaceholder) todoStars.emplace_back(star);
  if (todoStars.empty())
    engine::Log::Error("The constellation \"" + constellationName + "\" has no star to find.",
                       this);
  SetupGameStep();
}

void Constellation::SetupGameStep() {
  // Cancels a selection or sound still waiting, so that two steps never run side by side.
  StopRoutine(pendingStep_);
  if (!todoStars.empty()) {
    if (allSprites.empty()) {
      engine::Log::Error("The constellation was given no star shapes.", this);
      currentStarSprite = nullptr;
    } else {
      // Chosen before the rest, not after it, so the game can show the shape while the stars are
      // still dark.
      currentStarSprite = allSprites[engine::Random::Range(0, static_cast<int>(allSprites.size()))];
    }
    for (const auto& star : todoStars)
      if (Star* s = star.get()) s->SetTrigger("Deactivate");
    pendingStep_ = StartRoutine(SelectAfterRest());
    return;
  }
  if (engine::Animator* image = fullImage.get()) image->SetTrigger("Show");
  pendingStep_ = StartRoutine(SoundAfterShow());
  currentStarSprite = nullptr;
}

engine::Routine Constellation::SelectAfterRest() {
  co_await engine::Seconds(kRestSeconds);
  SelectRandomStars();
}

engine::Routine Constellation::SoundAfterShow() {
  co_await engine::Seconds(kRestSeconds);
  AudioExtensions::PlaySound(&sceneObject(), false);
}

void Constellation::SelectRandomStars() {
  visibleStars.clear();
  // Drops stars that no longer exist, so the loop below can use every entry without a null check.
  std::erase_if(todoStars, [](const engine::Ref<Star>& s) { return !s; });
  int n = static_cast<int>(todoStars.size());
  if (n == 0) return;
  int target = engine::Random::Range(0, n);
  int decoy = -1;
  if (n > 1) {
    // Draws from one fewer number and steps over the target, so every other star is equally
    // likely. With n = 5 and target 2, the draws 0 to 3 give stars 0, 1, 3 and 4.
    decoy = engine::Random::Range(0, n - 1);
    if (decoy >= target) ++decoy;
  }
  std::vector<std::shared_ptr<engine::Sprite>> others;
  for (const auto& s : allSprites)
    if (s != currentStarSprite) others.push_back(s);
  std::shared_ptr<engine::Sprite> decoyShape;
  if (decoy >= 0 && others.empty()) {
    // One shape cannot tell a decoy from the target: this step has none.
    if (!shortageLogged_)
      engine::Log::Error("The constellation has fewer than two star shapes; no decoy blinks.",
                         this);
    shortageLogged_ = true;
    decoy = -1;
  } else if (decoy >= 0) {
    decoyShape = others[engine::Random::Range(0, static_cast<int>(others.size()))];
  }
  for (int i = 0; i < n; ++i) {
    Star* star = todoStars[i].get();
    if (i == target || i == decoy) {
      star->SetSprite(i == target ? currentStarSprite : decoyShape);
      visibleStars.emplace_back(star);
      star->SetTrigger("Blink");
    } else {
      star->SetTrigger("Deactivate");
    }
  }
}

void Constellation::Light(Star& star) {
  star.isActivated = true;
  star.SetTrigger("Activate");
}

void Constellation::DrawLine(Star& from, Star& to) {
  // Each pair of stars is joined once.
  const Star* first = &from;
  const Star* second = &to;
  // Ordering by address makes A-B and B-A the same key, so a link listed on both stars gives one
  // line.
  if (second < first) std::swap(first, second);
  if (!linked_.insert({first, second}).second) return;
  engine::Vector3 a = from.transform().position();
  engine::Vector3 b = to.transform().position();
  engine::SceneObject* line = engine::Instantiate(
      connectionTemplate, engine::Vector3(0, 0, a.z + 0.5f), engine::Quaternion::identity());
  if (!line) return;
  line->transform().SetParent(&transform(), true);
  if (auto* stretch = line->GetComponent<StretchToPositions>()) {
    stretch->startPoint = a;
    stretch->endPoint = b;
  }
}

bool Constellation::ActivateStar(Star& star) {
  // Has to come before SetupGameStep, which sends "Deactivate" to every star still in the list and
  // takes an empty list as completion.
  std::erase_if(todoStars, [&star](const engine::Ref<Star>& s) { return s.get() == &star; });
  for (const auto& ref : star.connectedStars) {
    Star* next = ref.get();
    if (!next || next == &star) continue;
    // A placeholder with one real neighbour has no second real star to wait for and lights at
    // once. Otherwise it waits for another lit neighbour: with P between A and B, lighting A
    // leaves P dark, and lighting B then lights P and draws B-P and A-P.
    if (next->isPlaceholder && !next->isActivated) {
      int real = 0;
      for (const auto& n : next->connectedStars)
        if (n && !n->isPlaceholder) ++real;
      if (real == 1) {
        Light(*next);
        DrawLine(star, *next);
      }
      for (const auto& n : next->connectedStars) {
        Star* other = n.get();
        if (!other || other == &star || !other->isActivated) continue;
        Light(*next);
        DrawLine(star, *next);
        DrawLine(*other, *next);
      }
    } else if (next->isActivated) {
      DrawLine(star, *next);
    }
  }
  Light(star);
  SetupGameStep();
  return !todoStars.empty();
}

void Constellation::WrongTap(Star& star) {
  star.SetTrigger("BlinkWrong");
}

std::string ConstellationGenerator::DisplayName(const std::string& spriteName) {
  // Cuts the first three characters whatever they are; a name of three or fewer gives an empty
  // string.
  std::string name = spriteName.size() > 3 ? spriteName.substr(3) : std::string();
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

void ConstellationGenerator::Update() {
  if (!generate) return;
  // Cleared first, so one request gives one run, even when there is no template object.
  generate = false;
  engine::SceneObject* original = templateObject.get();
  if (!original) return;
  std::vector<std::shared_ptr<engine::Sprite>> sorted;
  for (const auto& s : images)
    if (s) sorted.push_back(s);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a->name < b->name; });
  for (const auto& sprite : sorted) {
    if (skipExisting && (engine::SceneObject::Find(sprite->name) ||
                         engine::SceneObject::Find(sprite->name + " TODO")))
      continue;
    engine::SceneObject* copy =
        engine::Instantiate(*original, engine::Vector3(0, 0, 0), engine::Quaternion::identity());
    if (!copy) continue;
    copy->name = sprite->name + " TODO";
    for (auto* renderer : copy->GetComponentsInChildren<engine::SpriteRenderer>(true))
      if (renderer->sceneObject().name == "FullImage") {
        renderer->sprite = sprite;
        break;
      }
    if (auto* constellation = copy->GetComponent<Constellation>())
      constellation->constellationName = DisplayName(sprite->name);
  }
}
