/*
 * Converts between .glb bytes and Mesh, and from JSON text to Material, then hooks both readers
 * into AssetBundle. Reading a mesh goes through CheckContainer, the glTF library and
 * ReadPrimitive, which fetches its arrays through ReadAccessor so that Component and Index can
 * read elements without checks of their own. WriteGlbMesh applies the same axis, winding and v
 * changes on the way out. The readers return null and fill an error string, which the registered
 * loaders log with the names of the asset and the package.
 */
#include "engine/assets/mesh_loaders.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <typeindex>
#include <utility>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_context.h"
#include "engine/core/log.h"
#include "engine/core/tree_text.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;
constexpr size_t kMaxStride = 252;  // the format's own limit

// The caller makes sure that at + 4 lies within bytes. Copying instead of casting the pointer
// allows any alignment.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;  // little-endian, as this machine
}

// The container and its JSON chunk, checked before the library sees them: the library
// parses the JSON without a nesting limit.
bool CheckContainer(std::span<const uint8_t> bytes, std::string& error) {
  // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the
  // fixed-offset reads below stay inside.
  if (bytes.size() < 20 || ReadU32(bytes, 0) != kGlbMagic) {
    error = "not a binary glTF file";
    return false;
  }
  if (ReadU32(bytes, 4) != 2) {
    error = "glTF version " + std::to_string(ReadU32(bytes, 4)) + " is not 2";
    return false;
  }
  if (ReadU32(bytes, 8) != bytes.size()) {
    error = "the file's length does not match its header";
    return false;
  }
  // Held in 64 bits so that adding 20 to a length near 2^32 cannot wrap round and pass the
  // comparison.
  const uint64_t jsonLength = ReadU32(bytes, 12);
  if (ReadU32(bytes, 16) != kJsonChunk || 20 + jsonLength > bytes.size()) {
    error = "the JSON chunk is missing or runs past the end";
    return false;
  }
  uint64_t next = 20 + jsonLength;
  // The binary chunk may be absent. With 100 bytes and a JSON length of 60, next is 80, the
  // chunk's header takes 80 to 87 and its data may have at most 12 bytes. The test for room for
  // the header comes first, because the two reads after it depend on it.
  if (next < bytes.size()) {
    if (next + 8 > bytes.size() || ReadU32(bytes, next + 4) != kBinChunk ||
        next + 8 + ReadU32(bytes, next) > bytes.size()) {
      error = "the binary chunk is damaged";
      return false;
    }
  }
  std::string_view json(reinterpret_cast<const char*>(bytes.data()) + 20, jsonLength);
  std::string parseError;
  // The parsed value is dropped, as the library parses the text again; this call decides whether
  // it gets to.
  if (!ParseJson(json, parseError)) {
    error = "its JSON cannot be read: " + parseError;
    return false;
  }
  return true;
}

bool RefuseImage(tinygltf::Image*, const int, std::string* err, std::string*, int, int,
                 const unsigned char*, int, void*) {
  if (err) *err += "embedded images are not read (textures come from materials)";
  return false;
}

// Nothing is read from or written to files: a downloaded mesh must not name paths.
bool NoFileExists(const std::string&, void*) {
  return false;
}
// Hands the path back unexpanded, so the library's path step consults nothing on this machine.
std::string SamePath(const std::string& path, void*) {
  return path;
}
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "external buffer '" + path + "' is not read";
  return false;
}
bool NoFileWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "no files are written";
  return false;
}

// Used for reading and writing alike, so both run with the same refusing callbacks.
tinygltf::TinyGLTF MakeGltf() {
  tinygltf::TinyGLTF gltf;
  gltf.SetImageLoader(&RefuseImage, nullptr);
  // The callbacks go by position: exists, expand path, read, write, then the user data, which none
  // of them uses.
  gltf.SetFsCallbacks({&NoFileExists, &SamePath, &NoFileRead, &NoFileWrite, nullptr});
  return gltf;
}

// One accessor's elements, every byte of them inside its buffer.
struct Elements {
  // Borrowed from the model's buffer: valid while the model lives and that buffer is not resized.
  const uint8_t* data = nullptr;
  // Bytes from the start of one element to the start of the next, which may include other
  // interleaved data.
  size_t stride = 0;
  size_t count = 0;
  // One of the library's component type constants; it selects how Component and Index decode the
  // bytes.
  int componentType = 0;
  int components = 0;
  bool normalized = false;
};

int ComponentBytes(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    // An unknown type gives size 0, which ReadAccessor turns into a "bad element stride" error.
    default:
      return 0;
  }
}

// Follows accessor, buffer view and buffer in turn, checking each index before using it, and fills
// out only when all checks pass. On failure error starts with what, as in "NORMAL: no such buffer
// view". The last element needs just its own bytes, not a whole stride: 10 elements of 12 bytes at
// stride 16 need 16 * 9 + 12 = 156 bytes of the view.
bool ReadAccessor(const tinygltf::Model& model, int index, const char* what,
                  std::initializer_list<int> types, std::initializer_list<int> componentTypes,
                  Elements& out, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = std::string(what) + ": " + why;
    return false;
  };
  if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
    return fail("no such accessor");
  const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
  if (a.sparse.isSparse) return fail("sparse accessors are not read");
  if (std::find(types.begin(), types.end(), a.type) == types.end())
    return fail("unexpected element type");
  if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
      componentTypes.end())
    return fail("unexpected component type");
  // Zero has to be refused here, since the range check below computes count - 1 on an unsigned
  // value. The upper limit also bounds what callers allocate from the count.
  if (a.count == 0 || a.count > kMaxMeshVertices) return fail("element count out of range");
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size())
    return fail("no such buffer view");
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
    return fail("no such buffer");
  const std::vector<unsigned char>& buffer = model.buffers[static_cast<size_t>(view.buffer)].data;
  // The order matters: once byteLength fits in the buffer, the subtraction cannot wrap, whereas
  // adding offset and length could. In a buffer of 100 bytes a view of 40 may start at 60 at the
  // latest.
  if (view.byteLength > buffer.size() || view.byteOffset > buffer.size() - view.byteLength)
    return fail("buffer view outside its buffer");
  const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  const size_t elementSize = static_cast<size_t>(components * ComponentBytes(a.componentType));
  // A byteStride of 0 means tightly packed, so three floats step by 12 bytes.
  const size_t stride = view.byteStride ? view.byteStride : elementSize;
  // A stride below the element size would make elements overlap; one above kMaxStride would break
  // the overflow bound used next.
  if (elementSize == 0 || stride < elementSize || stride > kMaxStride)
    return fail("bad element stride");
  // count <= 2^22 and stride <= 252, so the product cannot overflow.
  if (a.byteOffset > view.byteLength ||
      stride * (a.count - 1) + elementSize > view.byteLength - a.byteOffset)
    return fail("accessor outside its buffer view");
  out.data = buffer.data() + view.byteOffset + a.byteOffset;
  out.stride = stride;
  out.count = a.count;
  out.componentType = a.componentType;
  out.components = components;
  out.normalized = a.normalized;
  return true;
}

// Component c of element i as a float. Callers keep i below count and c below components, as
// neither is checked here. Integer types are scaled to 0..1: byte 51 gives 0.2 and 65535 as a
// short gives 1.
float Component(const Elements& e, size_t i, int c) {
  const uint8_t* p = e.data + i * e.stride;
  switch (e.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float v;
      // Copied because nothing above requires the offset or stride to be a multiple of the
      // component's size.
      std::memcpy(&v, p + 4 * c, 4);
      // NaN and infinity become 0, so they never reach the mesh's positions, normals or uv.
      return std::isfinite(v) ? v : 0.0f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return p[c] / 255.0f;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p + 2 * c, 2);
      return v / 65535.0f;
    }
    default:
      return 0;
  }
}

uint32_t Index(const Elements& e, size_t i) {
  const uint8_t* p = e.data + i * e.stride;
  switch (e.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return p[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    // Reads four bytes, which fits because ReadPrimitive admits just the unsigned byte, short and
    // int types for indices.
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

constexpr std::initializer_list<int> kFloat = {TINYGLTF_COMPONENT_TYPE_FLOAT};

// Fills mesh step by step, positions first because their count is what the other attributes and
// the indices are checked against. On false the mesh may be half filled and has to be discarded,
// as ReadGlbMesh does.
bool ReadPrimitive(const tinygltf::Model& model, Mesh& mesh, std::string& error) {
  if (model.meshes.empty() || model.meshes[0].primitives.empty()) {
    error = "no mesh";
    return false;
  }
  const tinygltf::Primitive& p = model.meshes[0].primitives[0];
  // -1 is the library's value for an unset mode, and the format's default is triangles.
  if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
    error = "only triangles are read";
    return false;
  }
  auto attribute = [&](const char* name) {
    auto it = p.attributes.find(name);
    // -2 marks an absent attribute and stays distinct from a -1 in the model, which is reported as
    // a bad accessor. For POSITION both end as an error, as ReadAccessor refuses negative indices.
    return it == p.attributes.end() ? -2 : it->second;
  };
  Elements positions;
  if (!ReadAccessor(model, attribute("POSITION"), "POSITION", {TINYGLTF_TYPE_VEC3}, kFloat,
                    positions, error))
    return false;
  const size_t n = positions.count;
  std::vector<Vector3> vertices(n);
  for (size_t i = 0; i < n; ++i)
    vertices[i] = {Component(positions, i, 0), Component(positions, i, 1),
                   -Component(positions, i, 2)};
  mesh.vertices = std::move(vertices);

  // Returns 0 when the attribute is absent, 1 when e holds it and -1 when it is present but
  // unusable, with error set. A damaged optional attribute therefore fails the whole mesh instead
  // of being left out.
  auto optional = [&](const char* name, std::initializer_list<int> types,
                      std::initializer_list<int> componentTypes, Elements& e) -> int {
    int index = attribute(name);
    if (index == -2) return 0;
    if (!ReadAccessor(model, index, name, types, componentTypes, e, error)) return -1;
    // The loops below read n elements from e, so a shorter accessor would be read past its end.
    if (e.count != n) {
      error = std::string(name) + ": not one per vertex";
      return -1;
    }
    return 1;
  };
  // Reused for the three optional attributes: a successful ReadAccessor sets each field anew.
  Elements e;
  int found = optional("NORMAL", {TINYGLTF_TYPE_VEC3}, kFloat, e);
  if (found < 0) return false;
  if (found) {
    std::vector<Vector3> normals(n);
    for (size_t i = 0; i < n; ++i)
      normals[i] = {Component(e, i, 0), Component(e, i, 1), -Component(e, i, 2)};
    mesh.normals = std::move(normals);
  }
  found = optional("TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, kFloat, e);
  if (found < 0) return false;
  if (found) {
    // glTF's v runs down the image; ours runs up from row 0.
    std::vector<Vector2> uv(n);
    // A v of 0.25 becomes 0.75; applying the same step again restores it, which is what
    // WriteGlbMesh does.
    for (size_t i = 0; i < n; ++i) uv[i] = {Component(e, i, 0), 1.0f - Component(e, i, 1)};
    mesh.uv = std::move(uv);
  }
  found = optional("COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4},
                   {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                   e);
  if (found < 0) return false;
  if (found) {
    std::vector<Color32> colors(n);
    // Clamping comes before the cast because float colours may lie outside 0..1. Rounding to the
    // nearest value brings a byte that Component divided by 255 back to itself; 0.5 gives 127.5
    // and so 128.
    auto byte = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Three-component colours have no alpha to read and are made opaque.
    for (size_t i = 0; i < n; ++i)
      colors[i] =
          Color32(byte(Component(e, i, 0)), byte(Component(e, i, 1)), byte(Component(e, i, 2)),
                  e.components == 4 ? byte(Component(e, i, 3)) : uint8_t{255});
    mesh.colors = std::move(colors);
  }

  std::vector<uint32_t> triangles;
  // Without an index accessor the vertices are taken in order, three to a triangle.
  if (p.indices >= 0) {
    Elements indices;
    if (!ReadAccessor(
            model, p.indices, "indices", {TINYGLTF_TYPE_SCALAR},
            {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
             TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
            indices, error))
      return false;
    triangles.resize(indices.count);
    for (size_t i = 0; i < indices.count; ++i) {
      triangles[i] = Index(indices, i);
      // Checked after widening to 32 bits: with n = 4 the highest index allowed is 3.
      if (triangles[i] >= n) {
        error = "an index names no vertex";
        return false;
      }
    }
  } else {
    triangles.resize(n);
    for (size_t i = 0; i < n; ++i) triangles[i] = static_cast<uint32_t>(i);
  }
  // The swap below touches i + 1 and i + 2, so a leftover index or two would take it past the end.
  // The test covers the unindexed case too, where the length is the vertex count.
  if (triangles.size() % 3 != 0) {
    error = "the index count is not a multiple of three";
    return false;
  }
  // Mirroring z turns the winding round.
  for (size_t i = 0; i < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
  // A triangle stored as 0, 1, 2 arrives here as 0, 2, 1.
  mesh.triangles = std::move(triangles);
  return true;
}

}  // namespace

// Returns null with error set on failure. On success the mesh holds copies, so neither bytes nor
// the local model needs to outlive the call.
std::shared_ptr<Mesh> ReadGlbMesh(std::span<const uint8_t> bytes, const std::string& name,
                                  std::string& error) {
  if (!CheckContainer(bytes, error)) return nullptr;
  tinygltf::Model model;
  std::string gltfError, warning;
  bool loaded = false;
  // Standard exceptions thrown by the library end up in the same error path as an ordinary failed
  // load.
  try {
    tinygltf::TinyGLTF gltf = MakeGltf();
    // The cast loses nothing: CheckContainer has matched the size with a 32-bit header field.
    loaded = gltf.LoadBinaryFromMemory(&model, &gltfError, &warning, bytes.data(),
                                       static_cast<unsigned int>(bytes.size()));
  } catch (const std::exception& e) {
    gltfError = e.what();
  }
  if (!loaded) {
    // The library can fail without a message, and callers print error, so there is a fallback
    // text.
    error = gltfError.empty() ? "the glTF file cannot be read" : gltfError;
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  if (!ReadPrimitive(model, *mesh, error)) return nullptr;
  return mesh;
}

namespace {

// Appends the values to buffer 0, which must already exist, and returns the new view's index. The
// buffer is first padded to a multiple of 4, the largest component size used here: 14 bytes grow
// to 16, and the view starts at 16. The padding belongs to no view.
template <class T>
int AddView(tinygltf::Model& model, const std::vector<T>& values, int target) {
  tinygltf::Buffer& buffer = model.buffers[0];
  while (buffer.data.size() % 4) buffer.data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.data.size();
  // In bytes, and byteStride stays 0, so readers take the elements as tightly packed.
  view.byteLength = values.size() * sizeof(T);
  view.target = target;
  const auto* raw = reinterpret_cast<const uint8_t*>(values.data());
  buffer.data.insert(buffer.data.end(), raw, raw + view.byteLength);
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size() - 1);
}

// Describes a whole view from its first byte and returns the accessor's index. The count is in
// elements, not numbers: 4 positions are 12 floats with a count of 4.
int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count,
                bool normalized = false) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.normalized = normalized;
  model.accessors.push_back(a);
  return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

// Mirrors ReadPrimitive: z is negated, v is flipped and the winding is reversed, each step being
// its own inverse. Optional arrays that are empty get no attribute, which the reader takes as
// absent.
std::vector<uint8_t> WriteGlbMesh(const Mesh& mesh) {
  if (!mesh.IsValid() || mesh.vertices.empty()) return {};
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "zibbo";
  // AddView writes into buffer 0, so it has to be there before the first call.
  model.buffers.emplace_back();
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  const size_t n = mesh.vertices.size();

  std::vector<float> positions;
  // Starting from a real vertex, not from zero, keeps the bounds tight for a mesh away from the
  // origin. They are gathered in the mesh's own frame, before z is negated.
  Vector3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const Vector3& v : mesh.vertices) {
    positions.insert(positions.end(), {v.x, v.y, -v.z});
    lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
    hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
  }
  int position = AddAccessor(model, AddView(model, positions, TINYGLTF_TARGET_ARRAY_BUFFER),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  // Readers may rely on the bounds, which the format requires for positions.
  model.accessors[static_cast<size_t>(position)].minValues = {lo.x, lo.y, -hi.z};
  // Negating z swaps its ends: z from 2 to 5 is written as -5 to -2, so the maximum comes from lo
  // and the minimum from hi.
  model.accessors[static_cast<size_t>(position)].maxValues = {hi.x, hi.y, -lo.z};
  primitive.attributes["POSITION"] = position;
  if (!mesh.normals.empty()) {
    std::vector<float> normals;
    for (const Vector3& v : mesh.normals) normals.insert(normals.end(), {v.x, v.y, -v.z});
    primitive.attributes["NORMAL"] =
        AddAccessor(model, AddView(model, normals, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  }
  if (!mesh.uv.empty()) {
    std::vector<float> uv;
    for (const Vector2& v : mesh.uv) uv.insert(uv.end(), {v.x, 1.0f - v.y});
    primitive.attributes["TEXCOORD_0"] =
        AddAccessor(model, AddView(model, uv, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
  }
  if (!mesh.colors.empty()) {
    std::vector<uint8_t> colors;
    for (const Color32& c : mesh.colors) colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
    // The final true marks the bytes as normalized, so that readers take 255 as 1.0 and not as
    // 255.
    primitive.attributes["COLOR_0"] =
        AddAccessor(model, AddView(model, colors, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, n, true);
  }
  // A copy, since the winding is reversed in place and the caller's mesh is const.
  std::vector<uint32_t> indices(mesh.triangles.begin(), mesh.triangles.end());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
  primitive.indices =
      AddAccessor(model, AddView(model, indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());

  tinygltf::Mesh gltfMesh;
  gltfMesh.name = mesh.name;
  gltfMesh.primitives.push_back(primitive);
  model.meshes.push_back(gltfMesh);
  // ReadGlbMesh goes straight to the first mesh; the node and scene make the mesh part of a scene
  // for other glTF readers.
  tinygltf::Node node;
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  std::ostringstream out;
  tinygltf::TinyGLTF gltf = MakeGltf();
  // The two flags turn pretty printing off and the binary container on; ReadGlbMesh refuses the
  // plain JSON form.
  if (!gltf.WriteGltfSceneToStream(&model, out, false, true)) return {};
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Checks and applies the fields one at a time and returns null with error set at the first bad
// one, so a partly set material never gets out. Keys it does not look for are ignored.
std::shared_ptr<Material> ReadMaterialJson(std::string_view text, const std::string& name,
                                           AssetContext* assets, std::string& error) {
  std::optional<nlohmann::json> parsed = ParseJson(text, error);
  if (!parsed) return nullptr;
  const nlohmann::json& j = *parsed;
  // The order matters: j is const, and operator[] on a const object requires the key to exist.
  if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string()) {
    error = "a material needs a \"shader\" name";
    return nullptr;
  }
  std::shared_ptr<Shader> shader = Shader::Find(j["shader"].get<std::string>());
  if (!shader) {
    error = "unknown shader \"" + j["shader"].get<std::string>() + "\"";
    return nullptr;
  }
  auto material = std::make_shared<Material>(shader);
  material->name = name;
  // When the key is absent, the material keeps the queue its constructor gave it.
  if (j.contains("renderQueue")) {
    // The JSON type counts, not the value: 2000 is accepted, 2000.0 is refused.
    if (!j["renderQueue"].is_number_integer()) {
      error = "\"renderQueue\" is not a whole number";
      return nullptr;
    }
    material->renderQueue = j["renderQueue"].get<int>();
  }
  if (j.contains("color")) {
    const nlohmann::json& c = j["color"];
    // The size is tested before the elements, so c[0] to c[2] exist below; [1, 0.5, 0] passes and
    // gets alpha 1.
    bool ok = c.is_array() && (c.size() == 3 || c.size() == 4) &&
              std::all_of(c.begin(), c.end(), [](const auto& v) { return v.is_number(); });
    if (!ok) {
      error = "\"color\" is not 3 or 4 numbers";
      return nullptr;
    }
    material->SetColor(Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                             c.size() == 4 ? c[3].get<float>() : 1.0f));
  }
  if (j.contains("texture")) {
    const nlohmann::json& t = j["texture"];
    if (!t.is_object() || !t.contains("asset") || !t["asset"].is_string()) {
      error = "\"texture\" is not {\"asset\": name}";
      return nullptr;
    }
    std::string textureName = t["asset"].get<std::string>();
    // Load returns an untyped pointer, so this cast relies on the context giving a Texture for
    // typeid(Texture).
    auto texture =
        assets ? std::static_pointer_cast<Texture>(assets->Load(typeid(Texture), textureName))
               : nullptr;
    if (!texture) {
      error = "no texture \"" + textureName + "\"";
      return nullptr;
    }
    material->SetMainTexture(std::move(texture));
  }
  return material;
}

void RegisterMeshLoaders() {
  // The loader's result is a shared_ptr<void>. The kind it is registered under is what tells
  // callers they may cast it back to Mesh.
  AssetBundle::SetLoader(typeid(Mesh), "Mesh",
                         [](AssetBundle& bundle, const AssetBundle::Entry& entry,
                            std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
                           std::string error;
                           std::shared_ptr<Mesh> mesh = ReadGlbMesh(bytes, entry.name, error);
                           // The reason is logged here because the null returned below carries
                           // none.
                           if (!mesh)
                             Log::Error("Mesh '" + entry.name + "' of the package " +
                                        bundle.name() + " cannot be read: " + error);
                           return mesh;
                         });
  AssetBundle::SetLoader(
      typeid(Material), "Material",
      [](AssetBundle& bundle, const AssetBundle::Entry& entry,
         std::vector<uint8_t> bytes) -> std::shared_ptr<void> {
        std::string error;
        // A view into bytes, not a copy; bytes is the lambda's own parameter and outlives the
        // parse.
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // The bundle itself serves as the asset context, so a material's texture name is looked up
        // through the package it came from.
        std::shared_ptr<Material> material = ReadMaterialJson(text, entry.name, &bundle, error);
        if (!material)
          Log::Error("Material '" + entry.name + "' of the package " + bundle.name() +
                     " cannot be read: " + error);
        return material;
      });
}

}  // namespace engine
