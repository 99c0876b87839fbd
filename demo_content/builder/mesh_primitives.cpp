/*
 * Generates box and sphere meshes centred on the origin, with normals, texture coordinates and
 * triangle indices. MakePrimitive picks the generator by name; size is the full edge or diameter,
 * so size 2 reaches from -1 to 1.
 */
#include "demo_content/builder/mesh_primitives.h"

#include <cmath>
#include <vector>

namespace demo_content {
namespace {

using engine::Vector2;
using engine::Vector3;

// Each face has its own four vertices so that its normal is flat.
engine::Mesh Box(float size) {
  engine::Mesh m;
  const float h = size / 2;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<Vector3> vertices, vertexNormals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  for (const Vector3& n : normals) {
    // Two axes across the face.
    Vector3 u = std::abs(n.y) > 0 ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    // n, u and v are perpendicular unit axes, so n plus or minus u and v reaches the corners of a
    // cube of half-edge 1, which h then scales.
    Vector3 v = Vector3::Cross(n, u);
    // Taken before the face's vertices are added, so the indices below start at its own four: the
    // third face uses 8 to 11.
    auto base = static_cast<uint32_t>(vertices.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& c : corners) {
      vertices.push_back((n + u * c[0] + v * c[1]) * h);
      vertexNormals.push_back(n);
      uv.push_back({(c[0] + 1) / 2, (c[1] + 1) / 2});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(base + i);
  }
  m.vertices = vertices;
  m.normals = vertexNormals;
  m.uv = uv;
  m.triangles = triangles;
  return m;
}

engine::Mesh Sphere(float size) {
  constexpr int kRings = 12, kSegments = 24;
  constexpr float kPi = 3.14159265f;
  engine::Mesh m;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  for (int r = 0; r <= kRings; ++r) {
    float theta = kPi * static_cast<float>(r) / kRings;  // from the top
    // Runs one step past the last segment: the seam column is stored twice, with u 0 and u 1, so
    // the texture does not run backwards across the last segment. That makes 13 rows of 25
    // vertices.
    for (int s = 0; s <= kSegments; ++s) {
      float phi = 2 * kPi * static_cast<float>(s) / kSegments;
      Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      vertices.push_back(n * (size / 2));
      normals.push_back(n);
      uv.push_back({static_cast<float>(s) / kSegments, 1 - static_cast<float>(r) / kRings});
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // A row holds kSegments + 1 vertices, so r 1, s 2 gives a = 27 and b = 52 directly below it.
      // At the poles a whole row shares one point, and one triangle of each pair there has no
      // area.
      auto a = static_cast<uint32_t>(r * (kSegments + 1) + s), b = a + kSegments + 1;
      for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) triangles.push_back(i);
    }
  m.vertices = vertices;
  m.normals = normals;
  m.uv = uv;
  m.triangles = triangles;
  return m;
}

}  // namespace

// Names match exactly, case included; any other name gives nullopt.
std::optional<engine::Mesh> MakePrimitive(const std::string& primitive, float size) {
  if (primitive == "box") return Box(size);
  if (primitive == "sphere") return Sphere(size);
  return std::nullopt;
}

}  // namespace demo_content
