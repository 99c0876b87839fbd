/*
 * Exercises the static helpers of MVUITools on small object trees built in a test world: type
 * naming, child creation, activation, component searches, layers, rounding and camera choice. The
 * fixture, and with it the world, is made anew for each test, so searches over the whole scene are
 * not disturbed by objects of another test. The two probe behaviours are empty and serve as
 * component types to name, add and look up.
 */
#include "toolkit/widgets/mvui_tools.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/world.h"

// At namespace scope so the type names are plain.
class UIMvuiToolsProbe : public engine::Behaviour {};
class MvuiToolsPlainProbe : public engine::Behaviour {};

namespace {

using World = engine::testing::World;
using engine::SceneObject;
using engine::Vector3;

class MVUIToolsTest : public ::testing::Test {
 protected:
  // The active flag is the object's own: an active child below an inactive parent still counts as
  // inactive in the hierarchy.
  SceneObject* Create(const char* name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject* o = world.Create(name, parent ? &parent->transform() : nullptr);
    o->SetActive(active);
    return o;
  }

  World world;
};

TEST_F(MVUIToolsTest, GetTypeName) {
  // A leading "UI" is cut from the type name, a name without it comes back whole, and the
  // namespace of engine::Camera does not show.
  EXPECT_EQ(MVUITools::GetTypeName<UIMvuiToolsProbe>(), "MvuiToolsProbe");
  EXPECT_EQ(MVUITools::GetTypeName<MvuiToolsPlainProbe>(), "MvuiToolsPlainProbe");
  EXPECT_EQ(MVUITools::GetTypeName<engine::Camera>(), "Camera");
}

TEST_F(MVUIToolsTest, AddChildSitsAtTheParentsOriginOnItsLayer) {
  SceneObject* parent = Create("parent");
  // The offset and the scale of 2 would show up in the child's local values if AddChild kept a
  // world placement. With a local position of zero the child lands exactly on (10, 20, 0).
  parent->transform().SetPosition(Vector3(10, 20, 0));
  parent->transform().SetLocalScale(Vector3(2, 2, 2));
  parent->layer = 5;

  UIMvuiToolsProbe* probe = MVUITools::AddChild<UIMvuiToolsProbe>(parent);
  ASSERT_NE(probe, nullptr);
  SceneObject& child = probe->sceneObject();
  EXPECT_EQ(child.name, "MvuiToolsProbe");
  EXPECT_EQ(child.parent(), parent);
  EXPECT_EQ(child.layer, 5);
  EXPECT_EQ(child.transform().localPosition(), Vector3::zero());
  EXPECT_EQ(child.transform().localScale(), Vector3::one());
  EXPECT_EQ(child.transform().position(), Vector3(10, 20, 0));

  SceneObject* root = MVUITools::AddChild(nullptr);
  EXPECT_EQ(root->parent(), nullptr);
  // The path runs from the root down to the object itself, joined by backslashes; a null object
  // gives an empty path.
  EXPECT_EQ(MVUITools::GetObjectsNameHierarchy(&child), "parent\\MvuiToolsProbe");
  EXPECT_EQ(MVUITools::GetObjectsNameHierarchy(nullptr), "");
}

TEST_F(MVUIToolsTest, ActivateStopsDescendingWhereADirectChildIsAlreadyActive) {
  SceneObject* root = Create("root", nullptr, false);
  SceneObject* a = Create("a", root, false);
  SceneObject* a1 = Create("a1", a, false);
  SceneObject* b = Create("b", root, false);
  SceneObject* b1 = Create("b1", b, true);  // switched on already: b's branch is set up
  SceneObject* b2 = Create("b2", b, false);

  // Root is switched on first. None of its direct children is on, so the walk enters a and b.
  // Below a nothing is on, so a1 is switched on too; below b it finds b1 on and leaves b2 alone.
  MVUITools::Activate(&root->transform());
  EXPECT_TRUE(root->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(a1->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_TRUE(b1->activeInHierarchy());
  EXPECT_FALSE(b2->activeSelf());

  MVUITools::Deactivate(&a->transform());
  EXPECT_FALSE(a1->activeInHierarchy());
  EXPECT_FALSE(MVUITools::GetActive(a1));
  EXPECT_TRUE(MVUITools::GetActive(b1));
  EXPECT_FALSE(MVUITools::GetActive(nullptr));
  MVUITools::Activate(nullptr);  // nothing, no crash
}

TEST_F(MVUIToolsTest, IsActiveNeedsAnEnabledComponentOnAnActiveObject) {
  SceneObject* on = Create("on");
  SceneObject* off = Create("off", nullptr, false);
  auto* enabled = on->AddComponent<MvuiToolsPlainProbe>();
  auto* disabled = on->AddComponent<MvuiToolsPlainProbe>();
  disabled->SetEnabled(false);
  auto* onInactive = off->AddComponent<MvuiToolsPlainProbe>();

  EXPECT_TRUE(MVUITools::IsActive(enabled));
  EXPECT_TRUE(MVUITools::IsActive(&on->transform()));  // no switch: counts as enabled
  EXPECT_FALSE(MVUITools::IsActive(disabled));
  EXPECT_FALSE(MVUITools::IsActive(onInactive));
  EXPECT_FALSE(MVUITools::IsActive(nullptr));

  // FindAll also counts the disabled component and the one on the inactive object. FindActive
  // drops just the latter, 3 - 1 = 2, so unlike IsActive it looks at the object and not at the
  // component's switch.
  EXPECT_EQ(MVUITools::FindAll<MvuiToolsPlainProbe>().size(), 3u);
  EXPECT_EQ(MVUITools::FindActive<MvuiToolsPlainProbe>().size(), 2u);
}

TEST_F(MVUIToolsTest, FindInParentsTakesTheNearestAncestor) {
  SceneObject* root = Create("root");
  SceneObject* mid = Create("mid", root);
  SceneObject* leaf = Create("leaf", mid);
  root->AddComponent<MvuiToolsPlainProbe>();
  auto* nearest = mid->AddComponent<MvuiToolsPlainProbe>();

  EXPECT_EQ(MVUITools::FindInParents<MvuiToolsPlainProbe>(leaf), nearest);
  EXPECT_EQ(MVUITools::FindInParents<MvuiToolsPlainProbe>(&leaf->transform()), nearest);
  EXPECT_EQ(MVUITools::FindInParents<UIMvuiToolsProbe>(leaf), nullptr);
  // The cast picks the SceneObject overload, as a bare nullptr would fit the Transform one equally
  // well.
  EXPECT_EQ(MVUITools::FindInParents<MvuiToolsPlainProbe>(static_cast<SceneObject*>(nullptr)),
            nullptr);
}

TEST_F(MVUIToolsTest, SetLayerCoversTheWholeSubtreeOnly) {
  SceneObject* root = Create("root");
  SceneObject* child = Create("child", root);
  // Inactive, to show that the layer reaches switched-off objects as well.
  SceneObject* grandchild = Create("grandchild", child, false);
  SceneObject* other = Create("other");

  MVUITools::SetLayer(child, 8);
  EXPECT_EQ(root->layer, 0);
  EXPECT_EQ(child->layer, 8);
  EXPECT_EQ(grandchild->layer, 8);
  EXPECT_EQ(other->layer, 0);
}

TEST_F(MVUIToolsTest, RoundTakesHalvesToEven) {
  // Rounding halves away from zero would give (1, 2, -3) here.
  EXPECT_EQ(MVUITools::Round(Vector3(0.5f, 1.5f, -2.5f)), Vector3(0, 2, -2));
  EXPECT_EQ(MVUITools::Round(Vector3(2.4f, -0.6f, 3.5f)), Vector3(2, -1, 4));
}

TEST_F(MVUIToolsTest, FindCameraForLayerTakesTheFirstActiveEnabledMatch) {
  auto camera = [&](const char* name, int mask) {
    auto* c = world.CreateWith<engine::Camera>(name);
    c->cullingMask = mask;
    return c;
  };
  // These two come first and their masks accept every layer, so they would win if inactive or
  // disabled cameras were not passed over.
  camera("inactive", -1)->sceneObject().SetActive(false);
  camera("disabled", -1)->SetEnabled(false);
  engine::Camera* ui = camera("ui", 1 << 5);
  engine::Camera* everything = camera("everything", -1);

  // Bit n of the mask stands for layer n. Layer 5 is in both remaining masks and the earlier
  // camera wins; layer 4 is missing from 1 << 5, so the search goes on to "everything".
  EXPECT_EQ(MVUITools::FindCameraForLayer(5), ui);
  EXPECT_EQ(MVUITools::FindCameraForLayer(4), everything);
  EXPECT_EQ(MVUITools::FindCameraForLayer(31), everything);
  // Layers outside 0 to 31 have no bit in the mask, so even a mask of -1 does not match them.
  EXPECT_EQ(MVUITools::FindCameraForLayer(32), nullptr);
  EXPECT_EQ(MVUITools::FindCameraForLayer(-1), nullptr);
  everything->cullingMask = 0;
  EXPECT_EQ(MVUITools::FindCameraForLayer(4), nullptr);
}

}  // namespace
