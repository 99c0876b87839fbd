/*
 * Turns vertex streams into a mesh and keeps the material that draws it in step with the pane's
 * clipping. Set validates the streams, picks one of two alternating meshes and shows it through
 * the object's MeshFilter. SetClipping only marks the material for renewal; OnWillRenderObject
 * later carries that out through UpdateMaterials and then writes the clip rectangle into the
 * private material copy. The mMat copy is the meeting point of both paths: it is rebuilt from
 * mSharedMat when missing or when their textures differ.
 */
#include "toolkit/widgets/ui_batch_draw_call.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/shader.h"
#include "toolkit/widgets/ui_pane.h"

namespace {

// Set refuses this count and above; as counts are multiples of 4, the largest accepted is 64996.
constexpr int kMaxVertices = 65000;

const char* ClippingName(UIBatchDrawCall::Clipping c) {
  return c == UIBatchDrawCall::Clipping::SoftClip ? "SoftClip" : "AlphaClip";
}

// The base shader's name as the clipped variants are named after it.
std::string UnclippedName(const std::string& shaderName) {
  // The GUI text shader is treated as the unlit text shader, the same swap RebuildMaterial makes,
  // so clipped variants are looked up under that name.
  std::string name =
      shaderName == engine::Shader::kGuiTextShader ? engine::Shader::kUnlitText : shaderName;
  // Strips a clip suffix already present, so "Foo (SoftClip)" gives "Foo" and a new suffix is not
  // stacked on an old one.
  for (const std::string suffix :
       {engine::Shader::kAlphaClipSuffix, engine::Shader::kSoftClipSuffix})
    if (name.ends_with(suffix)) name.erase(name.size() - suffix.size());
  return name;
}

}  // namespace

engine::Vector3 UIBatchDrawCall::Renderer::SortPoint() const {
  return transform().position();
}

void UIBatchDrawCall::Awake() {}

void UIBatchDrawCall::SetPanel(UIPane* pane) {
  mPanel = pane;
}

void UIBatchDrawCall::OnDestroy() {
  mMesh0.reset();
  mMesh1.reset();
  mCurrent.reset();
  mMat.reset();
}

int UIBatchDrawCall::finalRenderQueue() const {
  if (mMat) return mMat->renderQueue;
  if (mSharedMat) return mSharedMat->renderQueue;
  return 3000;
}

std::shared_ptr<engine::Texture> UIBatchDrawCall::mainTexture() const {
  return mMat ? mMat->mainTexture() : nullptr;
}

void UIBatchDrawCall::SetMainTexture(std::shared_ptr<engine::Texture> value) {
  if (mMat) mMat->SetMainTexture(std::move(value));
}

int UIBatchDrawCall::triangles() const {
  // A quad has 4 vertices and 2 triangles, so the count is half the vertices: 40 vertices give 20.
  return mCurrent ? static_cast<int>(mCurrent->vertices.size()) / 2 : 0;
}

void UIBatchDrawCall::SetClipping(Clipping value) {
  // A clipping the shader has no variant for was reported once; the pane asks again
  // every frame.
  if (value == mClipping || (value != Clipping::None && value == mUnsupported)) return;
  mClipping = value;
  // The shader is switched later, in OnWillRenderObject, so several changes before drawing cost
  // one material update.
  mReset = true;
}

// Hands out the two meshes in turn, starting with mMesh1, so an upload does not write into the
// mesh shown last. rebuildIndices goes in as the caller's request and comes out true whenever the
// returned mesh has no usable triangles.
std::shared_ptr<engine::Mesh> UIBatchDrawCall::GetMesh(bool& rebuildIndices, int count) {
  const bool wasEven = mEven;
  mEven = !mEven;
  std::shared_ptr<engine::Mesh>& mesh = wasEven ? mMesh1 : mMesh0;
  if (!mesh) {
    mesh = std::make_shared<engine::Mesh>();
    mesh->name = std::string(wasEven ? "Mesh1 for " : "Mesh0 for ") +
                 (mSharedMat ? mSharedMat->name : std::string());
    rebuildIndices = true;
  } else if (rebuildIndices || static_cast<int>(mesh->vertices.size()) != count) {
    // The vertex count is checked per mesh because the other one may lag behind. After uploads of
    // 8, 12 and 12 vertices, the third finds mIndices already right, but its mesh still holds 8
    // vertices and needs new triangles.
    rebuildIndices = true;
    mesh->Clear();
  }
  return mesh;
}

void UIBatchDrawCall::RebuildMaterial() {
  mMat.reset();
  if (!mSharedMat) return;
  // A copy, so that clip shader, offset and scale set here do not reach other users of the shared
  // material.
  mMat = std::make_shared<engine::Material>(*mSharedMat);
  if (mMat->shader && mMat->shader->name() == engine::Shader::kGuiTextShader)
    if (auto text = engine::Shader::Find(engine::Shader::kUnlitText)) mMat->shader = text;
  mMat->renderQueue = mSharedMat->renderQueue + mRenderQueue;
}

void UIBatchDrawCall::UpdateMaterials() {
  // A copy showing another texture than the base material (a font atlas that grew) is
  // made again.
  if (!mMat || (mSharedMat && mMat->mainTexture() != mSharedMat->mainTexture())) RebuildMaterial();
  if (!mMat) return;
  // Taken from the shared material, not from the copy, whose shader may already be a clipped
  // variant.
  const std::string base =
      mSharedMat && mSharedMat->shader ? UnclippedName(mSharedMat->shader->name()) : std::string();
  if (mClipping != Clipping::None) {
    const std::string wanted =
        base + (mClipping == Clipping::SoftClip ? engine::Shader::kSoftClipSuffix
                                                : engine::Shader::kAlphaClipSuffix);
    if (auto shader = engine::Shader::Find(wanted)) {
      mMat->shader = shader;
    } else {
      engine::Log::Error(
          base + " doesn't have a clipped shader version for " + ClippingName(mClipping), this);
      // Remembered because mClipping falls back to None: without it, the pane's next request would
      // look like a change and log the error again.
      mUnsupported = mClipping;
      mClipping = Clipping::None;
    }
  }
  // Deliberately a separate test, not an else: the failed lookup above has just set None and must
  // also end up with the plain shader.
  if (mClipping == Clipping::None) {
    // Back from clipping: the unclipped shader again.
    if (auto shader = engine::Shader::Find(base)) mMat->shader = shader;
  }
  // RebuildMaterial makes a new object, so the renderer has to be pointed at it.
  if (auto* ren = GetComponent<Renderer>(); ren && ren->sharedMaterial != mMat)
    ren->sharedMaterial = mMat;
}

void UIBatchDrawCall::ClearShownMesh() {
  // Empties the mesh object itself, which is also mCurrent. Its vertex count becomes 0, so a later
  // upload into it rebuilds the triangles.
  if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
    filter->sharedMesh->Clear();
}

void UIBatchDrawCall::Set(const FastList<engine::Vector3>& v, const FastList<engine::Vector3>* n,
                          const FastList<engine::Vector4>* t, const FastList<engine::Vector2>& u,
                          const FastList<engine::Color32>& c) {
  const int count = v.size;
  if (count == 0 || count % 4 != 0 || count != u.size || count != c.size) {
    ClearShownMesh();
    engine::Log::Error(
        "UIWidgets must fill the buffer with 4 vertices per quad. Found " + std::to_string(count),
        this);
    return;
  }
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = sceneObject().AddComponent<engine::MeshFilter>();
  auto* ren = GetComponent<Renderer>();
  if (!ren) {
    sceneObject().AddComponent<Renderer>();
    // Needs the renderer added just before, since UpdateMaterials assigns the material to it.
    UpdateMaterials();
  } else if (mMat && mSharedMat && mMat->mainTexture() != mSharedMat->mainTexture()) {
    UpdateMaterials();
  }
  if (count >= kMaxVertices) {
    ClearShownMesh();
    engine::Log::Error("Too many vertices on one panel: " + std::to_string(count), this);
    return;
  }
  bool rebuildIndices = false;
  // Six indices per quad of four vertices: 8 vertices give 12 indices.
  const size_t indexCount = static_cast<size_t>(count) / 2 * 3;
  // The pattern depends only on the number of quads, so it is reused while that stays the same.
  // The second quad gets 4, 5, 6, 6, 7, 4.
  if (mIndices.size() != indexCount) {
    mIndices.resize(indexCount);
    for (size_t q = 0, o = 0; q < indexCount; q += 6, o += 4) {
      const auto b = static_cast<uint32_t>(o);
      mIndices[q] = b;
      mIndices[q + 1] = b + 1;
      mIndices[q + 2] = b + 2;
      mIndices[q + 3] = b + 2;
      mIndices[q + 4] = b + 3;
      mIndices[q + 5] = b;
    }
    rebuildIndices = true;
  }
  std::shared_ptr<engine::Mesh> mesh = GetMesh(rebuildIndices, count);
  // Copied into the mesh's own arrays, which keep their capacity between uploads, so a
  // steady pane allocates nothing (the streams stay untrimmed for the same reason).
  auto copy = [](auto& to, const auto& from) {
    // Only the first size entries count; the buffer may be longer than the data in use.
    to.assign(from.buffer->begin(), from.buffer->begin() + from.size);
  };
  copy(mesh->vertices, v);
  if (n && n->size == count) copy(mesh->normals, *n);
  if (t && t->size == count) copy(mesh->tangents, *t);
  copy(mesh->uv, u);
  copy(mesh->colors, c);
  if (rebuildIndices) mesh->triangles.assign(mIndices.begin(), mIndices.end());
  filter->sharedMesh = mesh;
  mCurrent = mesh;
}

void UIBatchDrawCall::OnWillRenderObject() {
  if (mReset) {
    mReset = false;
    UpdateMaterials();
  }
  if (!mMat || mClipping == Clipping::None) return;
  const float hw = mClipRange.z, hh = mClipRange.w;
  // The range holds a centre (x, y) and half sizes (z, w). Position * scale + offset maps the
  // edges to -1 and 1: with centre 100 and half width 200, x = 300 gives 300 / 200 - 0.5 = 1.
  mMat->mainTextureOffset = engine::Vector2(-mClipRange.x / hw, -mClipRange.y / hh);
  mMat->mainTextureScale = engine::Vector2(1 / hw, 1 / hh);
  // Half size over softness: 200 with a softness of 20 gives 10. Zero softness would divide by
  // zero, so it takes the fixed 1000.
  const float sx = mClipSoftness.x > 0 ? hw / mClipSoftness.x : 1000.0f;
  const float sy = mClipSoftness.y > 0 ? hh / mClipSoftness.y : 1000.0f;
  mMat->SetVector("_ClipSharpness", engine::Vector4(sx, sy, 0, 0));
  // The clip shaders read object-space positions through these rows; the object stands
  // where the pane does, so the clip rectangle is in pane space wherever the pane is.
  const engine::Matrix4x4 toLocal = transform().worldToLocalMatrix();
  mMat->SetVector("_ClipObjectX", toLocal.GetRow(0));
  mMat->SetVector("_ClipObjectY", toLocal.GetRow(1));
}
