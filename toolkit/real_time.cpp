/*
 * Keeps one clock on an object that survives scene loads, and refreshes it at most once per frame,
 * by whichever comes first, a read or Update.
 */
#include "toolkit/real_time.h"

#include "engine/core/stage.h"
#include "engine/time/time.h"

RealTime& RealTime::Current() {
  if (!mInst) {
    engine::SceneObject* holder = engine::SceneObject::Create("_RealTime");
    engine::DontDestroyOnLoad(holder);
    mInst = holder->AddComponent<RealTime>();
    mInst->mRealTime = engine::Time::realtimeSinceStartup();
    // Marks this frame as done, so the Refresh below leaves the delta at 0.
    mInst->mFrame = engine::Time::frameCount();
  }
  RealTime& clock = *mInst;
  clock.Refresh();
  return clock;
}

float RealTime::time() {
  return Current().mRealTime;
}

float RealTime::deltaTime() {
  return Current().mRealDelta;
}

void RealTime::Update() {
  Refresh();
}

void RealTime::Refresh() {
  if (mFrame == engine::Time::frameCount()) return;
  const float now = engine::Time::realtimeSinceStartup();
  mRealDelta = now - mRealTime;
  mRealTime = now;
  mFrame = engine::Time::frameCount();
}
