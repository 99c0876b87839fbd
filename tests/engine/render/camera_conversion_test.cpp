/*
 * Checks the camera's conversions between screen pixels, viewport fractions, world points and
 * rays. The fixture fixes a 1280 x 800 screen, and the expected numbers are worked out from that
 * size. Screen x and y count from the bottom-left corner, and z carries the depth in world units
 * through each conversion. Known points are tested first, then round trips, partial viewports and
 * rays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// The tolerance applies to each component alone, and its unit is that of the points compared:
// pixels for screen points, world units for world points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

class CameraConversionTest : public ::testing::Test {
 protected:
  CameraConversionTest() {
    Screen::SetResolution(1280, 800);
    object = world.Create("Camera");
    camera = object->AddComponent<Camera>();
  }

  testing::World world;
  SceneObject* object = nullptr;
  Camera* camera = nullptr;
};

TEST_F(CameraConversionTest, OrthographicScreenCentreAndCornersMapToTheViewedArea) {
  object->transform().SetPosition({3, 4, -10});
  camera->orthographicSize = 5;
  // The screen's centre at the camera's distance to the z = 0 plane is the camera's x, y.
  ExpectNear(camera->ScreenToWorldPoint({640, 400, 10}), {3, 4, 0});
  // Half the height is orthographicSize; half the width that times the aspect (1.6).
  ExpectNear(camera->ScreenToWorldPoint({0, 0, 10}), {3 - 8, 4 - 5, 0});
  // Depth changes only z in an orthographic view: 4 ahead of z = -10 is -6, while x and y stay at
  // the corner.
  ExpectNear(camera->ScreenToWorldPoint({1280, 800, 4}), {3 + 8, 4 + 5, -6});
  // 4 of the 8 units of half width is 320 pixels right of 640, 2.5 of 5 is 200 below 400, and z =
  // 2 lies 12 from the camera.
  ExpectNear(camera->WorldToScreenPoint({3 + 4, 4 - 2.5f, 2}), {960, 200, 12});
}

TEST_F(CameraConversionTest, PerspectiveMapsTheFieldOfViewToTheScreenEdges) {
  camera->orthographic = false;
  camera->fieldOfView = 60;
  // The field of view is vertical, so half of it, 30 degrees, gives about 5.77 units at depth 10.
  // The horizontal edge is 1.6 times that.
  float halfHeight = 10 * std::tan(30.0f * 3.14159265f / 180.0f);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {640, 400, 10});
  ExpectNear(camera->WorldToScreenPoint({0, halfHeight, 10}), {640, 800, 10}, 0.05f);
  ExpectNear(camera->WorldToScreenPoint({-halfHeight * 1.6f, 0, 10}), {0, 400, 10}, 0.05f);
  ExpectNear(camera->ScreenToWorldPoint({640, 800, 10}), {0, halfHeight, 10});
  // Twice as far, twice as wide.
  ExpectNear(camera->ScreenToWorldPoint({640, 800, 20}), {0, 2 * halfHeight, 20}, 2e-3f);
}

TEST_F(CameraConversionTest, RoundTripsForEveryKindOfCamera) {
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
    Rect rect;
  };
  const Case cases[] = {
      {"ortho", true, {3, 4, -10}, {0, 0, 0}, Rect(0, 0, 1, 1)},
      {"ortho turned", true, {-2, 1, -5}, {10, 20, 30}, Rect(0, 0, 1, 1)},
      {"ortho in a rect", true, {0, 0, -10}, {0, 0, 0}, Rect(0.5f, 0.25f, 0.5f, 0.5f)},
      {"perspective", false, {1, 2, -10}, {0, 0, 0}, Rect(0, 0, 1, 1)},
      {"perspective turned in a rect",
       false,
       {1, 2, -10},
       {15, -30, 5},
       Rect(0.1f, 0.2f, 0.3f, 0.6f)},
  };
  // Some of these fall outside the smaller rects. With the rect at (0.5, 0.25), pixel (0, 0) is
  // viewport (-1, -0.5), and it must still convert back without clamping.
  const Vector3 screenPoints[] = {{640, 400, 10}, {0, 0, 1}, {1000, 123, 55}, {1280, 800, 3}};
  // Each point lies ahead of every camera above, since the perspective division needs a positive
  // depth.
  const Vector3 worldPoints[] = {{0, 0, 0}, {2, -3, 4}, {-5, 7, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->orthographic = c.orthographic;
    camera->rect = c.rect;
    object->transform().SetPosition(c.position);
    object->transform().SetRotation(Quaternion::Euler(c.euler));
    for (const Vector3& s : screenPoints) {
      // This local hides the fixture's world inside the loop.
      Vector3 world = camera->ScreenToWorldPoint(s);
      ExpectNear(camera->WorldToScreenPoint(world), s, 0.02f);
      // z is the distance along the camera's forward.
      Vector3 forward = object->transform().rotation() * Vector3::forward();
      // For a turned or perspective camera this differs from the straight distance, which grows
      // towards the screen's edges.
      EXPECT_NEAR(Vector3::Dot(world - c.position, forward), s.z, 1e-3f);
      ExpectNear(camera->ViewportToScreenPoint(camera->ScreenToViewportPoint(s)), s);
    }
    for (const Vector3& w : worldPoints) {
      ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(w)), w, 2e-3f);
    }
  }
}

TEST_F(CameraConversionTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
  camera->rect = Rect(0.5f, 0, 0.5f, 1);  // right half: 640 x 800 pixels
  // orthographicSize is left at its default; the 4 units expected below are 5 times 0.8.
  object->transform().SetPosition({0, 0, -10});
  ExpectNear(camera->ScreenToViewportPoint({640, 400, 1}), {0, 0.5f, 1});
  ExpectNear(camera->ScreenToViewportPoint({1280, 800, 1}), {1, 1, 1});
  // Pixel 960 is the middle of the right half (640 + 320), so it falls on the camera's axis, not
  // to the right of it.
  ExpectNear(camera->ScreenToWorldPoint({960, 400, 10}), {0, 0, 0});
  // The half screen's aspect is 0.8: half its width is 4 units.
  ExpectNear(camera->ScreenToWorldPoint({1280, 400, 10}), {4, 0, 0});
}

TEST_F(CameraConversionTest, RaysStartOnTheNearPlaneThroughThePoint) {
  object->transform().SetPosition({1, 2, -10});
  // The z of 99 must have no effect: the ray begins at the near plane whatever depth is passed.
  Ray ortho = camera->ScreenPointToRay({0, 0, 99});
  ExpectNear(ortho.direction, Vector3::forward());
  ExpectNear(ortho.origin, camera->ScreenToWorldPoint({0, 0, camera->nearClipPlane}));

  camera->orthographic = false;
  Ray centre = camera->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.origin, {1, 2, -10 + camera->nearClipPlane});
  ExpectNear(centre.direction, Vector3::forward());
  Ray corner = camera->ScreenPointToRay({1280, 800, 0});
  Vector3 along = camera->ScreenToWorldPoint({1280, 800, 50});
  // In perspective the origin is off the camera's axis, so the direction is checked by walking
  // from it to the same pixel's point at depth 50. GetPoint covers that distance only if the
  // direction has unit length, which the last check confirms.
  ExpectNear(corner.GetPoint(Vector3::Distance(corner.origin, along)), along, 5e-3f);
  EXPECT_NEAR(corner.direction.magnitude(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
