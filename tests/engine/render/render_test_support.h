// Set-up shared by the render tests: the device that keeps the draws, and the main camera.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/recording_device.h"
#include "engine/testing/world.h"

namespace engine::render_test {

// Gives the world's engine a recording device and returns it.
inline RecordingDevice* UseRecordingDevice(testing::World& world) {
  auto recording = std::make_unique<RecordingDevice>();
  RecordingDevice* device = recording.get();
  world.engine().SetRenderDevice(std::move(recording));
  return device;
}

// Adds the camera tagged "MainCamera" on an object of that name at z = -10.
inline Camera* AddMainCamera(testing::World& world) {
  SceneObject* eye = world.Create("Main Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition({0, 0, -10});
  return eye->AddComponent<Camera>();
}

}  // namespace engine::render_test
