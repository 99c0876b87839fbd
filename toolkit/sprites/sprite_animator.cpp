/*
 * Turns elapsed time into frame numbers for a sprite strip renderer. PlayAnimation selects a
 * record and resets the cursor and the repetition counter; Start does this for the default
 * animation and finds the renderer. After that, each FixedUpdate passes its time to Step, which
 * moves the cursor by whole frames and writes it to the renderer's spriteIndex. The current record
 * is looked up through currentAnimation each time, because it may be an entry of the public list
 * or a private copy.
 */
#include "toolkit/sprites/sprite_animator.h"

#include <cmath>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/time/time.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

AnimationInfo* SpriteAnimator::currentAnimation() {
  if (currentIndex_ == kOwnRecord) return &ownRecord_;
  // The range is checked on each call because `animations` is public and may have shrunk since the
  // index was stored.
  if (currentIndex_ >= 0 && currentIndex_ < static_cast<int>(animations.size()))
    return &animations[static_cast<size_t>(currentIndex_)];
  return nullptr;
}

std::string SpriteAnimator::CurrentAnimationName() {
  const AnimationInfo* current = currentAnimation();
  return current ? current->name : std::string();
}

void SpriteAnimator::PlayAnimation(const std::string& animationName, bool skipIfAlreadyPlayed) {
  for (const AnimationInfo& animation : animations) {
    if (animation.name != animationName) continue;
    const AnimationInfo* current = currentAnimation();
    if (skipIfAlreadyPlayed && current && current->name == animationName) return;
    // `animation` refers to the list entry itself, so the overload below plays it in place. The
    // loop is left right after the call, so a handler that changes the list does not disturb it.
    PlayAnimation(animation);
    return;
  }
  engine::Log::Error("Could not find animation: " + animationName, this);
}

void SpriteAnimator::PlayAnimation(const AnimationInfo& animation) {
  const AnimationInfo* first = animations.data();
  // Tells a list entry from an outside record by its address. The third entry lies at first + 2
  // and gives index 2, which stays usable when the list reallocates; any other record is copied,
  // so the caller need not keep it.
  if (!animations.empty() && &animation >= first && &animation < first + animations.size()) {
    currentIndex_ = static_cast<int>(&animation - first);
  } else {
    ownRecord_ = animation;
    currentIndex_ = kOwnRecord;
  }
  const AnimationInfo& started = *currentAnimation();
  play = true;
  currentFrame = started.reversed ? started.endFrame : started.startFrame;
  // Counts the extra runs of a non-looped animation: a repeatTime of 2 plays it three times.
  repetitionCounter = started.repeatTime;
  // The handler may start another animation; it then replaces this one.
  if (AnimationChanged) AnimationChanged();
}

void SpriteAnimator::Start() {
  const bool wasPlaying = play;
  if (defaultAnimationIndex >= 0 && defaultAnimationIndex < static_cast<int>(animations.size()))
    PlayAnimation(animations[static_cast<size_t>(defaultAnimationIndex)]);
  // PlayAnimation sets `play`, so the earlier value is put back; an animator set to not play stays
  // still after Start.
  play = wasPlaying;
  spriteRenderer = GetComponent<SpriteStripRenderer>();
  // The cursor starts at the frame the renderer shows, not at the animation's first frame.
  if (SpriteStripRenderer* renderer = spriteRenderer.get()) {
    const float index = renderer->spriteIndex;
    // Converting a float outside the range of int is undefined, hence the check. An index of 3.7
    // becomes frame 3, and NaN becomes 0.
    currentFrame = std::isfinite(index) && std::fabs(index) < 2.0e9f ? static_cast<int>(index) : 0;
  }
}

void SpriteAnimator::FixedUpdate() {
  Step(engine::Time::fixedDeltaTime());
}

void SpriteAnimator::Step(float delta) {
  AnimationInfo* animation = currentAnimation();
  SpriteStripRenderer* renderer = spriteRenderer.get();
  if (!animation || !play || !renderer || !renderer->enabled()) return;
  if (fps <= 0) {
    // 1 / fps would never be reached (or be negative, and the frame loop would not end).
    engine::Log::Error("SpriteAnimator [" + sceneObject().name +
                           "] stopped: fps must be above 0, is " + std::to_string(fps),
                       this);
    play = false;
    return;
  }
  const float frameTime = 1.0f / static_cast<float>(fps);
  // Time below one frame is carried over. At 25 fps a frame lasts 0.04 s, so a delta of 0.1 on an
  // empty counter gives 2 steps and leaves about 0.02.
  currentCounter += delta;
  if (currentCounter < frameTime) return;
  int steps = 0;
  do {
    currentCounter -= frameTime;
    ++steps;
  } while (currentCounter >= frameTime);
  if (steps >= 4) {
    std::ostringstream text;
    text << "Detected a huge frame skip. Delta: " << delta;
    engine::Log::Warning(text.str(), this);
  }

  const int start = animation->startFrame;
  const int end = animation->endFrame;
  int cursor = currentFrame;
  // A non-looped run went past its last frame: another repetition from `restartAt`, else
  // stop on `stopAt` and start the next animation, if any.
  auto runOut = [&](int restartAt, int stopAt) {
    if (repetitionCounter > 0) {
      --repetitionCounter;
      cursor = restartAt;
      return;
    }
    cursor = stopAt;
    if (animation->nextAnimation.empty()) return;
    currentFrame = cursor;
    // Copied because starting another animation can overwrite or move the record that holds this
    // string.
    std::string next = animation->nextAnimation;
    PlayAnimation(next, false);
    // PlayAnimation has put the cursor on the new animation's first frame; without reading it
    // back, the write at the end of Step would undo that. If the name is unknown, the cursor stays
    // at `stopAt`.
    cursor = currentFrame;
  };
  if (animation->looped) {
    const int length = end - start;
    // Equal start and end frames would make the remainder below divide by zero, so a one-frame
    // animation just holds its frame.
    if (length == 0)
      cursor = end;
    else if (!animation->reversed)
      cursor = start + ((cursor - start + steps) % length);
    else
      cursor = start + ((length + cursor - start - steps) % length);
  } else if (!animation->reversed) {
    // Overshoot is dropped: with end 5, cursor 4 and 3 steps, 7 is past the end, so a repetition
    // begins exactly at `start`.
    cursor += steps;
    if (cursor > end) runOut(start, end);
  } else {
    cursor -= steps;
    if (cursor < start) runOut(end, start);
  }
  currentFrame = cursor;
  renderer->spriteIndex = static_cast<float>(cursor);
}
