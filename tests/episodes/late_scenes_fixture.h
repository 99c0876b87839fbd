// A small world for the episode-1 scene managers: objects built in code with the
// components a scene looks up (strip renderer, frame animator, sound, box collider), a
// host that notes when a scene asks for the next one, and the touch gestures the scenes
// take.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "scene_engine/host/interactive_episode_manager.h"
#include "tests/scene_engine/scene_fixture.h"
#include "toolkit/sprites/sprite_animator.h"
#include "toolkit/sprites/sprite_strip_renderer.h"

namespace episode01_test {

class RecordingHost : public InteractiveEpisode01Manager {
 public:
  int asked = 0;
  void LoadNextScene() override { ++asked; }

 protected:
  void OnStart() override {}  // no episode to play: only the hand-over is watched
};

class LateScenesFixture : public scene_test::SceneFixture {
 protected:
  LateScenesFixture() { host = world.CreateWith<RecordingHost>("Host"); }

  // An object with what the scenes look up on their characters and props.
  engine::SceneObject* Prop(const std::string& name, engine::Vector3 at,
                            std::initializer_list<const char*> animations = {},
                            engine::Vector2 box = engine::Vector2(0, 0),
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = world.Create(name, parent ? &parent->transform() : nullptr);
    o->transform().SetPosition(at);
    o->AddComponent<SpriteStripRenderer>();
    if (animations.size() > 0) {
      auto* animator = o->AddComponent<SpriteAnimator>();
      for (const char* n : animations) {
        AnimationInfo a;
        a.name = n;
        animator->animations.push_back(a);
      }
    }
    auto* sound = o->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = std::make_shared<engine::AudioClip>(name, 1, 1000,
                                                      std::vector<float>(1000, 0.1f));
    if (box.x > 0) o->AddComponent<engine::BoxCollider2D>()->size = box;
    return o;
  }
  engine::SceneObject* Group(const std::string& name, bool active,
                             engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = world.Create(name, parent ? &parent->transform() : nullptr);
    o->SetActive(active);
    return o;
  }
  template <class M>
  M* Start(std::function<void(M&)> fields = nullptr) {
    auto* m = world.CreateWith<M>("Manager");
    if (fields) fields(*m);
    world.Step();
    return m;
  }
  static bool Playing(engine::SceneObject* o) {
    return o && o->GetComponent<engine::AudioSource>()->isPlaying();
  }
  static std::string Anim(engine::SceneObject* o) {
    return o->GetComponent<SpriteAnimator>()->CurrentAnimationName();
  }
  // The error lines so far, each also printed so that a failing check shows them.
  int Errors() const {
    int n = 0;
    for (const auto& line : log.Lines())
      if (line.type == engine::LogType::Error) {
        ++n;
        std::fprintf(stderr, "error line: %s\n", line.message.c_str());
      }
    return n;
  }

  RecordingHost* host = nullptr;
};

}  // namespace episode01_test
