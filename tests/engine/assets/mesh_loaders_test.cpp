// Mesh (.glb) and material assets: the round trip through the writer, the frame change,
// every refusal of a damaged or hostile file, and both kinds loaded from a package into
// the scene fields that name them.
#include "engine/assets/mesh_loaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/texture_loaders.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_description.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/register_engine_types.h"
#include "engine/testing/world.h"
#include "tests/support/zip_builder.h"

namespace engine {
namespace {

// A .glb of `json` and, when not empty, `bin` (each padded to four bytes as the format asks).
std::vector<uint8_t> Glb(std::string json, std::vector<uint8_t> bin = {}) {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<uint8_t> out;
  // The bytes go out in the host's own order, which matches the little-endian layout of a .glb
  // only on a little-endian machine.
  auto u32 = [&](uint32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
  };
  // Both sizes are taken after padding, because the chunk lengths count the padding too. The file
  // header is 12 bytes and each chunk adds an 8-byte header: 100 bytes of JSON and 40 of data give
  // 12 + 8 + 100 + 8 + 40 = 168.
  uint32_t total = 12 + 8 + static_cast<uint32_t>(json.size()) +
                   (bin.empty() ? 0 : 8 + static_cast<uint32_t>(bin.size()));
  u32(0x46546C67);
  // The order of these writes fixes the offsets that the damage test patches: the version at byte
  // 4, the total length at byte 8 and the JSON chunk's length at byte 12.
  u32(2);
  u32(total);
  u32(static_cast<uint32_t>(json.size()));
  u32(0x4E4F534A);
  out.insert(out.end(), json.begin(), json.end());
  // Without data the whole chunk is left out, rather than written with a length of zero.
  if (!bin.empty()) {
    u32(static_cast<uint32_t>(bin.size()));
    u32(0x004E4942);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

// One triangle at glTF z = 1: positions (36 bytes) then three byte indices.
std::vector<uint8_t> TriangleBin(std::vector<uint8_t> indices = {0, 1, 2}) {
  // Nine floats take 36 bytes, so the indices start at byte 36, where the second view of
  // TriangleJson looks for them. Three index bytes make 39, and Glb pads them to the 40 that the
  // JSON declares for its buffer.
  const float positions[9] = {0, 0, 1, 1, 0, 1, 0, 1, 1};
  std::vector<uint8_t> bin(sizeof positions);
  std::memcpy(bin.data(), positions, sizeof positions);
  bin.insert(bin.end(), indices.begin(), indices.end());
  return bin;
}

// The triangle's JSON with pieces replaceable by the refusal cases.
std::string TriangleJson(const std::string& positionAccessor = R"("count": 3)",
                         const std::string& positionView = R"("byteOffset": 0, "byteLength": 36)",
                         const std::string& extra = "", const std::string& buffer = "") {
  // The pieces are pasted in as raw text, so the caller supplies the commas: `extra` has to end
  // with one, because "buffers" follows it, and `buffer` has to begin with one, because it
  // continues an object. The other two replace the whole inside of their part, so a case that
  // changes one value must repeat the rest.
  return R"({"asset": {"version": "2.0"}, )" + extra + R"("buffers": [{"byteLength": 40)" + buffer +
         R"(}],
     "bufferViews": [{"buffer": 0, )" +
         positionView + R"(},
                     {"buffer": 0, "byteOffset": 36, "byteLength": 3}],
     "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", )" +
         positionAccessor + R"(},
                   {"bufferView": 1, "componentType": 5121, "type": "SCALAR", "count": 3}],
     "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}]})";
}

// Reads a file built by hand rather than by the writer, so it fixes the direction of the frame
// change by itself. The round trip below could not do that: it would also pass if reader and
// writer both left the frame alone.
TEST(MeshLoadersTest, GlbTurnsGltfsRightHandedFrameIntoOurs) {
  std::string error;
  auto mesh = ReadGlbMesh(Glb(TriangleJson(), TriangleBin()), "tri", error);
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->name, "tri");
  // Only z changes sign: (1, 0, 1) in the file becomes (1, 0, -1).
  EXPECT_EQ(mesh->vertices, (std::vector<Vector3>{{0, 0, -1}, {1, 0, -1}, {0, 1, -1}}));
  // Mirrored, the winding turns round: the triangle still faces the same way.
  EXPECT_EQ(mesh->triangles, (std::vector<uint32_t>{0, 2, 1}));
}

// Values are compared exactly, without a tolerance, so the trip may not lose a single bit of a
// float or a colour channel. The z values and normals differ between vertices, and so do the
// colours and alphas, so a lost sign, a swapped channel or a mixed-up vertex would show.
TEST(MeshLoadersTest, WrittenMeshReadsBackEqual) {
  Mesh mesh;
  mesh.name = "quad";
  mesh.vertices = {{-1, -1, 0.5f}, {1, -1, 0.5f}, {1, 1, -0.5f}, {-1, 1, -0.5f}};
  mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0.6f, -0.8f}, {0, 0.6f, -0.8f}};
  mesh.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.colors = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}, {10, 20, 30, 40}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  std::vector<uint8_t> glb = WriteGlbMesh(mesh);
  ASSERT_FALSE(glb.empty());
  std::string error;
  auto back = ReadGlbMesh(glb, "quad", error);
  ASSERT_NE(back, nullptr) << error;
  EXPECT_EQ(back->vertices, mesh.vertices);
  EXPECT_EQ(back->normals, mesh.normals);
  EXPECT_EQ(back->uv, mesh.uv);
  EXPECT_EQ(back->colors, mesh.colors);
  EXPECT_EQ(back->triangles, mesh.triangles);

  // Index 9 names no vertex among the four. The writer answers with an empty buffer, rather than a
  // file that ReadGlbMesh would refuse.
  Mesh broken = mesh;
  broken.triangles = {0, 1, 9};
  EXPECT_TRUE(WriteGlbMesh(broken).empty());
}

TEST(MeshLoadersTest, DamagedOrHostileFilesLoadNothingAndSayWhy) {
  // Balanced brackets, so this is valid JSON and only its depth can be the reason to refuse it.
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "[";
  for (int i = 0; i < 300; ++i) deep += "]";
  std::vector<uint8_t> good = Glb(TriangleJson(), TriangleBin());
  std::vector<uint8_t> wrongLength = good;
  // Changes only the total length in the header. The file itself stays whole, so the two sizes
  // disagree.
  wrongLength[8] += 4;
  std::vector<uint8_t> versionOne = good;
  versionOne[4] = 1;
  std::vector<uint8_t> jsonPastEnd = good;
  // The two low bytes of the JSON chunk's length make it at least 65535, far more than the file
  // holds.
  jsonPastEnd[12] = 0xff;
  jsonPastEnd[13] = 0xff;
  std::vector<uint8_t> cutBin = good;
  // Eight bytes go from the end and eight from the low byte of the total length, so the length
  // check still passes and the reader gets as far as the binary chunk, whose own length is now too
  // large. No borrow is carried into byte 9, so the low byte must be at least 8 for this to work.
  cutBin.resize(cutBin.size() - 8);
  cutBin[8] -= 8;

  // Several cases aim at arithmetic that could wrap. A count of 4294967297 is 2^32 + 1 and would
  // shrink to 1 in 32 bits. A view offset of 18446744073709551600 is 2^64 - 16, and adding its 36
  // bytes would wrap to 20, which lies inside the buffer. The plain case needs no wrap: four
  // positions of 12 bytes take 48, and the view has 36.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the error
  } cases[] = {
      {"not a glb", {1, 2, 3}, "not a binary glTF"},
      {"version 1", versionOne, "version"},
      {"length differs from the header", wrongLength, "length"},
      {"JSON chunk past the end", jsonPastEnd, "JSON chunk"},
      {"binary chunk cut short", cutBin, "binary chunk"},
      {"JSON nested 300 deep",
       Glb(TriangleJson("\"count\": 3", R"("byteOffset": 0, "byteLength": 36)",
                        "\"extras\": " + deep + ",")),
       "nest"},
      {"accessor longer than its view", Glb(TriangleJson(R"("count": 4)"), TriangleBin()),
       "POSITION: accessor outside"},
      {"accessor offset past its view",
       Glb(TriangleJson(R"("count": 3, "byteOffset": 4294967295)"), TriangleBin()), "POSITION"},
      {"accessor count beyond the limit",
       Glb(TriangleJson(R"("count": 4294967297)"), TriangleBin()), "POSITION"},
      {"view outside its buffer",
       Glb(TriangleJson("\"count\": 3", R"("byteOffset": 18446744073709551600, "byteLength": 36)"),
           TriangleBin()),
       ""},
      {"stride below the element size",
       Glb(TriangleJson("\"count\": 3", R"("byteOffset": 0, "byteLength": 36, "byteStride": 4)"),
           TriangleBin()),
       ""},
      {"index names no vertex", Glb(TriangleJson(), TriangleBin({0, 1, 7})),
       "index names no vertex"},
      {"embedded image",
       Glb(TriangleJson("\"count\": 3", R"("byteOffset": 0, "byteLength": 36)",
                        R"("images": [{"bufferView": 1, "mimeType": "image/png"}],)"),
           TriangleBin()),
       "images"},
      {"external buffer file",
       Glb(TriangleJson("\"count\": 3", R"("byteOffset": 0, "byteLength": 36)", "",
                        R"(, "uri": "../../../etc/passwd")")),
       ""},
      {"sparse accessor",
       Glb(TriangleJson(
               R"("count": 3, "sparse": {"count": 1, "indices": {"bufferView": 1, "componentType": 5121}, "values": {"bufferView": 0}})"),
           TriangleBin()),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // A refusal is a null mesh together with a message. Either one alone fails the case.
    EXPECT_EQ(ReadGlbMesh(c.bytes, "bad", error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(MeshLoadersTest, MaterialJsonNamesAShaderColourQueueAndTexture) {
  std::string error;
  auto material =
      ReadMaterialJson(R"({"shader": "Lit/Diffuse", "color": [1, 0.5, 0], "renderQueue": 2000})",
                       "snow", nullptr, error);
  ASSERT_NE(material, nullptr) << error;
  EXPECT_EQ(material->name, "snow");
  EXPECT_EQ(material->shader, Shader::Find(Shader::kLitDiffuse));
  // The JSON gives three colour components, and the missing alpha becomes 1.
  EXPECT_EQ(material->color(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(material->renderQueue, 2000);

  // Each entry breaks one rule: no shader, an unknown shader, a colour component that is no
  // number, a fractional queue, a texture that cannot be found, and JSON that stops halfway.
  for (const char* bad : {R"({"color": [1, 1, 1]})", R"({"shader": "No/Such"})",
                          R"({"shader": "Lit/Diffuse", "color": [1, "x", 0]})",
                          R"({"shader": "Lit/Diffuse", "renderQueue": 2.5})",
                          R"({"shader": "Lit/Diffuse", "texture": {"asset": "Missing"}})", "[1,"}) {
    SCOPED_TRACE(bad);
    // Emptied on each pass, so that the message of an earlier case cannot satisfy the check below.
    error.clear();
    EXPECT_EQ(ReadMaterialJson(bad, "bad", nullptr, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(MeshLoadersTest, PackageMeshesAndMaterialsFillTheSceneFields) {
  testing::World world;
  // Registration comes first, because the manifest and the scene JSON name their types by string.
  RegisterTextureLoaders();
  RegisterMeshLoaders();
  RegisterEngineTypes(TypeRegistry::Global());
  Mesh quad;
  quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  quad.triangles = {0, 1, 2};
  // The writer makes the package's mesh file, so the test needs no stored binary. Despite its
  // name, `quad` is a single triangle.
  std::vector<uint8_t> glb = WriteGlbMesh(quad);
  std::string manifest = R"({"assets": [
      {"name": "Ball", "type": "Mesh", "path": "ball.glb"},
      {"name": "Snow", "type": "Material", "path": "snow.json"}]})";
  auto bundle = AssetBundle::LoadFromMemory(
      test_support::MakeZip({{"manifest.json", manifest},
                             {"ball.glb", std::string(glb.begin(), glb.end())},
                             {"snow.json", R"({"shader": "Unlit/Opaque", "renderQueue": 2000})"}}),
      "battle");
  ASSERT_NE(bundle, nullptr);
  auto node = nlohmann::json::parse(R"({"name": "Snowball", "components": [
      {"type": "MeshFilter", "sharedMesh": {"asset": "Ball"}},
      {"type": "MeshRenderer", "sharedMaterial": {"asset": "Snow"}}]})");
  Scene scratch("scratch", Scene::Kind::Detached);
  LogCapture log;
  // Passing the package is what lets "Ball" and "Snow" be found by their manifest names.
  SceneObject* o = SceneDescription::BuildTree(node, scratch, "ball.json", bundle.get());
  // Logged lines become failures before the null check, so if the build fails its reasons are
  // still printed.
  for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.message;
  ASSERT_NE(o, nullptr);
  auto mesh = o->GetComponent<MeshFilter>()->sharedMesh;
  ASSERT_NE(mesh, nullptr);
  // `quad` was never given a name, so this one comes from the manifest entry.
  EXPECT_EQ(mesh->name, "Ball");
  EXPECT_EQ(mesh->vertices, quad.vertices);
  auto material = o->GetComponent<MeshRenderer>()->sharedMaterial;
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader, Shader::Find(Shader::kUnlitOpaque));
}

}  // namespace
}  // namespace engine
