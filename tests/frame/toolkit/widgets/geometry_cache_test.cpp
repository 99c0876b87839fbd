/*
 * Runs a unit quad through the geometry cache: source vertices go in, ApplyTransform derives
 * world-space positions plus one normal and one tangent, and WriteToBuffers appends the result to
 * the caller's lists. The transformed data counts as present only while its length matches the
 * source vertices, so adding a vertex or clearing the cache makes it stale until the next
 * ApplyTransform.
 */
#include "toolkit/widgets/geometry_cache.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"

namespace {

using engine::Color32;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class GeometryCacheTest : public ::testing::Test {
 protected:
  // Fills the three source streams to the same length. Each uv repeats its corner's x and y, so
  // the uv at index 2 is (1, 1).
  void SetUp() override {
    const Vector3 corners[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (const Vector3& corner : corners) {
      cache.verts.Add(corner);
      cache.uvs.Add(Vector2(corner.x, corner.y));
      cache.cols.Add(Color32(255, 0, 0, 255));
    }
  }

  GeometryCache cache;
};

TEST_F(GeometryCacheTest, ApplyTransformMapsPointsAndDirections) {
  EXPECT_TRUE(cache.hasVertices());
  EXPECT_FALSE(cache.hasTransformed());

  // Scale by 2, turn 90 degrees about z, then move by (10, 20, 30).
  const Matrix4x4 m = Matrix4x4::TRS({10, 20, 30}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
  cache.ApplyTransform(m);
  ASSERT_TRUE(cache.hasTransformed());
  ExpectNear(cache.mRtpVerts[0], {10, 20, 30});
  // Corner (0, 1, 0) scales to (0, 2, 0), turns to (-2, 0, 0) and moves to (8, 20, 30).
  ExpectNear(cache.mRtpVerts[1], {8, 20, 30});
  ExpectNear(cache.mRtpVerts[2], {8, 22, 30});
  ExpectNear(cache.mRtpVerts[3], {10, 22, 30});
  ExpectNear(cache.mRtpNormal, {0, 0, -1});  // normalised despite the scale
  ExpectNear(Vector3(cache.mRtpTan), {0, 1, 0});
  EXPECT_EQ(cache.mRtpTan.w, -1.0f);

  cache.ApplyTransform(m);  // replaces, never appends
  EXPECT_EQ(cache.mRtpVerts.size, 4);

  cache.verts.Add({5, 5, 0});
  EXPECT_FALSE(cache.hasTransformed());  // stale: the count no longer matches

  cache.Clear();
  EXPECT_FALSE(cache.hasVertices());
  EXPECT_FALSE(cache.hasTransformed());
  EXPECT_NE(cache.verts.buffer, nullptr);  // buffers kept for the next fill
  cache.ApplyTransform(m);
  EXPECT_EQ(cache.mRtpVerts.size, 0);
}

TEST_F(GeometryCacheTest, WriteToBuffersAppendsTransformedStreams) {
  FastList<Vector3> v;
  FastList<Vector2> u;
  FastList<Color32> c;
  FastList<Vector3> n;
  FastList<Vector4> t;

  cache.WriteToBuffers(v, u, c, &n, &t);  // nothing before ApplyTransform
  EXPECT_EQ(v.size, 0);

  v.Add({-1, -1, -1});  // appends after what the pane already holds
  cache.ApplyTransform(Matrix4x4::Translate({1, 2, 3}));
  cache.WriteToBuffers(v, u, c, &n, &t);
  ASSERT_EQ(v.size, 5);
  // The entry already in v takes index 0, so index 4 is the last corner: (1, 0, 0) moved by (1, 2,
  // 3).
  EXPECT_EQ(v[4], Vector3(2, 2, 3));
  EXPECT_EQ(u.size, 4);
  EXPECT_EQ(u[2], Vector2(1, 1));
  EXPECT_EQ(c.size, 4);
  EXPECT_EQ(c[3], Color32(255, 0, 0, 255));
  ASSERT_EQ(n.size, 4);
  EXPECT_EQ(n[0], Vector3(0, 0, -1));
  ASSERT_EQ(t.size, 4);
  EXPECT_EQ(t[0], Vector4(1, 0, 0, -1));

  FastList<Vector3> v2;
  FastList<Vector2> u2;
  FastList<Color32> c2;
  // Without a normal list the tangents are skipped too, so t stays at 4. The reverse does not
  // hold: the call below passes no tangent list and n still grows from 4 to 8.
  cache.WriteToBuffers(v2, u2, c2, nullptr, &t);  // the tangent goes with the normal
  EXPECT_EQ(v2.size, 4);
  EXPECT_EQ(t.size, 4);
  cache.WriteToBuffers(v2, u2, c2, &n, nullptr);
  EXPECT_EQ(n.size, 8);
}

}  // namespace
