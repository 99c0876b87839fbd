/*
 * Checks that the change stamps of Transform and Mesh move when the data behind them changes and
 * hold still otherwise, so that a saved stamp can be compared with a fresh one to see whether
 * derived data is stale. The two table tests hold one edit per case as a function: the loop builds
 * a fresh object, reads the stamp, does something that must not count, applies the edit and reads
 * again. Stamps are compared for equality alone, so no test relies on their order or step size. A
 * transform's stamp also answers for its ancestors, while a mesh's covers its own arrays.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using World = engine::testing::World;

// grandparent > parent > child, with a bystander root that moves nothing above child.
struct Chain {
  // Holds references to transforms owned by the world's objects, so the World must outlive the
  // Chain; the tests declare it first.
  explicit Chain(World& world)
      : grandparent(world.Create("grandparent")->transform()),
        parent(world.Create("parent")->transform()),
        child(world.Create("child")->transform()),
        bystander(world.Create("bystander")->transform()) {
    parent.SetParent(&grandparent);
    child.SetParent(&parent);
  }
  Transform& grandparent;
  Transform& parent;
  Transform& child;
  Transform& bystander;
};

TEST(ChangeStampTest, TransformStampChangesWithItsOwnOrAnAncestorsMove) {
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  };
  // Besides the child's own setters, the cases move ancestors one and two levels up and swap
  // parents while the child's local values stay the same. A stamp drawn from local values alone
  // would miss those.
  const Case cases[] = {
      {"own position", [](Chain& c) { c.child.SetLocalPosition(Vector3(1, 0, 0)); }},
      {"own rotation", [](Chain& c) { c.child.SetLocalEulerAngles(Vector3(0, 0, 30)); }},
      {"own scale", [](Chain& c) { c.child.SetLocalScale(Vector3(2, 2, 2)); }},
      {"world position", [](Chain& c) { c.child.SetPosition(Vector3(3, 0, 0)); }},
      {"parent's position", [](Chain& c) { c.parent.SetLocalPosition(Vector3(0, 1, 0)); }},
      {"grandparent's rotation", [](Chain& c) { c.grandparent.Rotate(Vector3(0, 0, 10)); }},
      {"grandparent's scale", [](Chain& c) { c.grandparent.SetLocalScale(Vector3(3, 1, 1)); }},
      {"re-parented, keeping the local values",
       [](Chain& c) { c.child.SetParent(&c.bystander, false); }},
      {"re-parented to the root", [](Chain& c) { c.child.SetParent(nullptr); }},
      {"an ancestor re-parented", [](Chain& c) { c.parent.SetParent(&c.bystander, false); }},
  };
  // A fresh world for each case keeps one edit from hiding the lack of effect of another.
  for (const Case& c : cases) {
    World world;
    Chain chain(world);
    // A stamp from far back must not come back either: the bystander moved in between.
    std::uint64_t before = chain.child.GetChangeStamp();
    // The child is not below the bystander yet, so this must not count. In the cases that
    // re-parent to it, the chain then joins a parent that already has changes behind it.
    chain.bystander.SetLocalPosition(Vector3(5, 5, 0));
    EXPECT_EQ(chain.child.GetChangeStamp(), before) << c.what << ": a bystander counts";
    c.change(chain);
    std::uint64_t after = chain.child.GetChangeStamp();
    EXPECT_NE(after, before) << c.what;
    EXPECT_EQ(chain.child.GetChangeStamp(), after) << c.what << ": reading changes nothing";
  }
}

TEST(ChangeStampTest, TransformStampIgnoresChangesBelowAndBeside) {
  World world;
  Chain chain(world);
  // None of the steps below alters where the parent stands: they move a child, set sibling order
  // and switch the active flag.
  std::uint64_t parent = chain.parent.GetChangeStamp();
  chain.child.SetLocalPosition(Vector3(1, 2, 3));
  chain.child.SetSiblingIndex(0);
  chain.parent.sceneObject().SetActive(false);
  EXPECT_EQ(chain.parent.GetChangeStamp(), parent);
}

TEST(ChangeStampTest, ReparentingKeepsTheFlagAsBefore) {
  World world;
  Chain chain(world);
  // Cleared after the chain is built, so that a true value below can come only from this SetParent
  // call.
  chain.child.hasChanged = false;
  chain.child.SetParent(&chain.bystander);
  EXPECT_TRUE(chain.child.hasChanged);
}

TEST(ChangeStampTest, MeshStampChangesWithEveryWayOfWritingItsArrays) {
  struct Case {
    const char* what;
    std::function<void(Mesh&)> change;
  };
  // The cases write whole arrays, single elements, iterators, insertions, resizes and the mesh
  // itself, since any route that left the stamp alone would let stale data pass as current.
  const Case cases[] = {
      {"vertices assigned",
       [](Mesh& m) {
         m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
       }},
      {"vertex written in place", [](Mesh& m) { m.vertices[1].x = 5; }},
      {"vertex written through an iterator", [](Mesh& m) { m.vertices.begin()->y = 2; }},
      {"uv inserted at the end", [](Mesh& m) { m.uv.insert(m.uv.end(), 3, Vector2(1, 1)); }},
      {"uv2 cleared", [](Mesh& m) { m.uv2.clear(); }},
      {"colours resized", [](Mesh& m) { m.colors.resize(3, Color32(1, 2, 3, 4)); }},
      {"normals pushed", [](Mesh& m) { m.normals.push_back(Vector3(0, 0, 1)); }},
      {"tangents edited", [](Mesh& m) { m.tangents.Edit().assign(3, Vector4(1, 0, 0, 1)); }},
      {"triangles assigned",
       [](Mesh& m) {
         m.triangles.assign({0, 2, 1});
       }},
      {"the whole mesh cleared", [](Mesh& m) { m.Clear(); }},
      {"assigned from another mesh", [](Mesh& m) { m = Mesh(); }},
  };
  for (const Case& c : cases) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Filled so that clearing uv2 in its case really removes something.
    mesh.uv2 = {{0, 0}, {0, 0}, {0, 0}};
    mesh.triangles = {0, 1, 2};
    std::uint64_t before = mesh.GetChangeStamp();
    // Reading through a const reference picks the const access, as opposed to the writable access
    // that the edits use.
    const Mesh& read = mesh;
    (void)read.vertices[0], (void)read.uv.size(), (void)read.bounds(), (void)read.IsValid();
    EXPECT_EQ(mesh.GetChangeStamp(), before) << c.what << ": reading changes nothing";
    c.change(mesh);
    EXPECT_NE(mesh.GetChangeStamp(), before) << c.what;
  }
}

TEST(ChangeStampTest, CopiedMeshHasTheSameDataAndAStampOfItsOwn) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.triangles = {0, 1, 2};
  // Equal data must not mean an equal stamp: the two meshes can part ways later, as the edit to
  // the copy below shows.
  Mesh copy = mesh;
  EXPECT_EQ(copy.vertices, mesh.vertices);
  EXPECT_EQ(copy.triangles, (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_NE(copy.GetChangeStamp(), mesh.GetChangeStamp());
  std::uint64_t original = mesh.GetChangeStamp();
  copy.vertices[0].x = 9;
  // std::as_const keeps this read off the writable access, which matters because the original's
  // stamp is compared on the next line.
  EXPECT_EQ(std::as_const(mesh).vertices[0].x, 0) << "the copy owns its data";
  EXPECT_EQ(mesh.GetChangeStamp(), original);
}

}  // namespace
}  // namespace engine
